#include "app/apptest.h"
#include "platform/keyboard.h"

// The text tool zoomed in, where the view has only a few picture rows: a line
// of text typed below the view's top rows is shown and put into the picture.

namespace {

constexpr int LEFT = 52;
constexpr int TOP = 23;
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
