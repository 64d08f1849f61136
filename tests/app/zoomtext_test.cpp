#include "app/apptest.h"
#include "app/mainscreen_layout.h"
#include "platform/keyboard.h"

// The text tool zoomed in, where the view has only a few picture rows: a line
// of text typed below the view's top rows is shown and put into the picture.

namespace {

// The view's corner.
constexpr int LEFT = VIEW_LEFT;
constexpr int TOP = VIEW_TOP;
constexpr int WHITE = 15;

}  // namespace

class ZoomTextTest : public AppTest {};

TEST_F(ZoomTextTest, ALineOfTextFitsTheFewRowsOfADeepZoom) {
  // Picture pixel (x, y) of a view zoomed in from the picture's corner, the
  // room below the text's eight rows being what is left of the view.
  const struct {
    int zoom;
    int x;
    int y;
  } cases[] = {{16, 3, 12}, {32, 1, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    backend.move(LEFT, TOP);
    for (int m = 1; m < c.zoom; m *= 2) backend.key('+');
    choosetool(TOOL_TEXT).click(LEFT + c.x * c.zoom + 2, TOP + c.y * c.zoom + 2);
    backend.type("A").key(KEY_ENTER);
    backend.move(LEFT, TOP);
    for (int m = 1; m < c.zoom; m *= 2) backend.key('-');
    backend.check([c] {
      // The character of the 8 x 8 font at the pressed pixel, at 1x.
      const int x = LEFT + c.x;
      const int y = TOP + c.y;
      EXPECT_TRUE(shows(x, y, x + 7, y + 7, [x, y] {
        setcolor(0);
        outtextxy(x, y, "A");
      }));
      EXPECT_GT(count(x, y, x + 7, y + 7, 0), 0);
      EXPECT_GT(count(x, y, x + 7, y + 7, WHITE), 0);
    });
    backend.key(KEY_CTRL_Z);
  }
  quit();
  run();
}

// A zoom level (-1 for 1/2, 0 for 1x without a change of zoom) and the row
// of picture pixel (100, row) that the text is typed at.
struct TextCase {
  int level;
  int row;
};

class ZoomTextKeysTest : public AppTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ZoomTextKeysTest, TheSameKeysGiveTheSamePictureAtEveryZoom) {
  const TextCase t = GetParam();
  // Wider than the view at 1x; row 388 leaves the ten rows of room below the
  // text that it needs, row 392 not.
  writepicture("pic.bmp", 1200, 410, [](int, int) { return WHITE; });
  open("pic.bmp");
  backend.move(LEFT + 100, TOP + t.row);
  for (int i = 0; i < t.level; i++) backend.key('+');
  for (int i = t.level; i < 0; i++) backend.key('-');
  // Zoomed in the pixel stays under the pointer; zoomed out the view starts
  // at the picture's corner.
  const int d = t.level < 0 ? 1 << -t.level : 1;
  choosetool(TOOL_TEXT).click(LEFT + 100 / d, TOP + t.row / d);
  backend.type("Hello").key(KEY_ENTER);
  backend.move(300, 470);
  saveas("typed.bmp").check([t] {
    Screen expected{};
    {
      const DrawingTarget target(expected);
      setfillstyle(1, WHITE);
      bar(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
      setcolor(0);
      if (t.row == 388) outtextxy(100, t.row, "Hello");
    }
    const std::string bytes = contents("typed.bmp");
    for (int y = t.row - 2; y < 410; y++) {
      for (int x = 90; x < 160; x++) {
        ASSERT_EQ(savedpixel(bytes, x, y), expected.pixels[y][x]) << x << "," << y;
      }
    }
  });
  quit();
  run();
}

INSTANTIATE_TEST_SUITE_P(Levels, ZoomTextKeysTest,
                         ::testing::Values(TextCase{0, 388}, TextCase{1, 388}, TextCase{3, 388},
                                           TextCase{5, 388}, TextCase{-1, 388}, TextCase{-2, 388},
                                           TextCase{0, 392}, TextCase{3, 392}, TextCase{5, 392},
                                           TextCase{-2, 392}));
