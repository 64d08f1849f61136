#include <string>

#include "app/apptest.h"
#include "app/mainscreen_layout.h"
#include "platform/input.h"
#include "platform/keyboard.h"

// The zoom and the wheel on the main screen: the keys and Ctrl+wheel, the
// pixel that stays under the pointer, the grid, the wheel's scrolling and its
// ends, and the tools working in picture pixels at a zoom.

namespace {

// The view's corner.
constexpr int LEFT = VIEW_LEFT;
constexpr int TOP = VIEW_TOP;
constexpr int RED = 4;
constexpr int WHITE = 15;

// The view's screen points of picture pixel (x, y)'s block at zoom m,
// scrolled to (xbegin, ybegin), without the grid.
bool blockis(int x, int y, int m, int xbegin, int ybegin, int color, bool grid = false) {
  const int sx = LEFT + (x - xbegin) * m;
  const int sy = TOP + (y - ybegin) * m;
  const int inner = grid ? m - 1 : m;
  return AppTest::count(sx, sy, sx + inner - 1, sy + inner - 1, color) == inner * inner;
}

}  // namespace

class ZoomTest : public AppTest {
 protected:
  // A white picture of w x h with one red pixel at (x, y).
  void redpixel(int w, int h, int x, int y) {
    writepicture("pic.bmp", w, h,
                 [x, y](int px, int py) { return px == x && py == y ? RED : WHITE; });
    open("pic.bmp");
  }

  // Saves the picture and checks that it is w x h.
  void savedsizeis(int w, int h) {
    saveas("sized.bmp").check([w, h] {
      const std::string bytes = contents("sized.bmp");
      EXPECT_EQ(static_cast<uint8_t>(bytes.at(18)), w);
      EXPECT_EQ(static_cast<uint8_t>(bytes.at(22)), h);
    });
  }
};

TEST_F(ZoomTest, KeysStepThroughTheLevelsKeepingThePixelUnderThePointer) {
  redpixel(400, 400, 30, 20);
  // The pointer rests on the red pixel, off the corner of its block.
  backend.move(LEFT + 30, TOP + 20);
  const struct {
    int key;
    int zoom;
    const char* status;
  } steps[] = {{'+', 2, "ZOOM 2X"},   {'=', 4, "ZOOM 4X"},   {'+', 8, "ZOOM 8X"},
               {'+', 16, "ZOOM 16X"}, {'+', 32, "ZOOM 32X"}, {'+', 32, "ZOOM 32X"},
               {'-', 16, "ZOOM 16X"}, {'-', 8, "ZOOM 8X"},   {'-', 4, "ZOOM 4X"},
               {'-', 2, "ZOOM 2X"},   {'-', 1, "ZOOM 1X"},   {'-', 1, "ZOOM 1X"}};
  for (const auto& s : steps) {
    backend.key(s.key).check([s] {
      SCOPED_TRACE(s.zoom);
      EXPECT_TRUE(statusis(s.status));
      EXPECT_EQ(getpixel(LEFT + 30, TOP + 20), RED);
      // The red block is m pixels a side, so its neighbours are white.
      EXPECT_EQ(count(LEFT, TOP, 621, 443, RED),
                s.zoom >= 8 ? (s.zoom - 1) * (s.zoom - 1) : s.zoom * s.zoom);
    });
  }
  quit();
  run();
}

TEST_F(ZoomTest, AwayFromThePictureTheViewsCentreStays) {
  // The view's centre (337, 233) shows picture pixel (285, 210) at 1x.
  redpixel(1000, 1000, 285, 210);
  backend.move(300, 470).key('+').key('+').check([] {
    EXPECT_TRUE(statusis("ZOOM 4X"));
    EXPECT_EQ(getpixel(337, 233), RED);
  });
  quit();
  run();
}

TEST_F(ZoomTest, TheFarCornerStaysInTheViewWhichGoesNoFurtherThanThePicturesEnd) {
  redpixel(400, 400, 399, 399);
  backend.move(LEFT + 399, TOP + 399);
  // At 2x the bars end with the last column and row at the view's edges.
  backend.key('+').check([] { EXPECT_EQ(getpixel(LEFT + 284 * 2, TOP + 209 * 2), RED); });
  for (int m = 4; m <= 32; m *= 2) {
    backend.key('+').check([m] {
      SCOPED_TRACE(m);
      // The view's last whole block shows a picture pixel.
      EXPECT_NE(getpixel(LEFT + (570 / m - 1) * m, TOP + (421 / m - 1) * m), 0);
    });
  }
  quit();
  run();
}

TEST_F(ZoomTest, APictureSmallerThanTheViewShowsWholeWithItsHandleAtTheScaledCorner) {
  writepicture("small.bmp", 20, 10, [](int x, int y) { return (x + y) % 16; });
  open("small.bmp");
  backend.move(300, 470).key('+').key('+').key('+').key('+').check([] {
    EXPECT_TRUE(statusis("ZOOM 16X"));
    for (int y = 0; y < 10; y++) {
      for (int x = 0; x < 20; x++)
        EXPECT_TRUE(blockis(x, y, 16, 0, 0, (x + y) % 16, true)) << x << "," << y;
    }
    EXPECT_EQ(getpixel(LEFT + 320, TOP + 160), 14);
    EXPECT_EQ(count(LEFT + 321, TOP, 621, 443, 0), 249 * 421);
  });
  quit();
  run();
}

TEST_F(ZoomTest, TheGridIsOnTheScreenOnlyAndGTurnsItOffAndOn) {
  writepicture("pic.bmp", 40, 30, [](int x, int) { return x % 16; });
  open("pic.bmp");
  backend.move(300, 470).key('+').key('+').check([] {
    // Below 8x there is no grid.
    EXPECT_TRUE(blockis(3, 2, 4, 0, 0, 3));
  });
  backend.key('+').check([] {
    EXPECT_TRUE(blockis(3, 2, 8, 0, 0, 3, true));
    // The grid shows in the inverse colour: black on white, white on black.
    EXPECT_EQ(getpixel(LEFT + 3 * 8 + 7, TOP + 2 * 8 + 3), 12);
    EXPECT_EQ(getpixel(LEFT + 15 * 8 + 3, TOP + 2 * 8 + 7), 0);
    EXPECT_EQ(getpixel(LEFT + 16 * 8 + 3, TOP + 2 * 8 + 7), 15);
  });
  backend.key('g').check([] { EXPECT_TRUE(blockis(3, 2, 8, 0, 0, 3)); });
  backend.key('g').check([] { EXPECT_TRUE(blockis(3, 2, 8, 0, 0, 3, true)); });
  saveas("saved.bmp").check([] {
    // The pixels, after the header, are the picture's own.
    EXPECT_EQ(contents("pic.bmp").substr(118), contents("saved.bmp").substr(118));
  });
  quit();
  run();
}

TEST_F(ZoomTest, ExtendedKeysWithTheSameCodesDoNotZoom) {
  // F3 and Alt+X give the codes of "=" and "-" after their 0.
  backend.move(100, 100).extkey(KEY_F3).extkey(45).idle(2).check([] {
    EXPECT_TRUE(statusis("READY"));
    EXPECT_EQ(count(LEFT, TOP, LEFT + 399, TOP + 399, WHITE), 400 * 400);
    EXPECT_EQ(getpixel(LEFT + 400, TOP + 400), 14);
  });
  quit();
  run();
}

TEST_F(ZoomTest, CtrlWheelZoomsAtThePointer) {
  redpixel(400, 400, 100, 50);
  backend.move(LEFT + 100, TOP + 50).wheel(2, 0, WHEEL_CTRL).check([] {
    EXPECT_TRUE(statusis("ZOOM 4X"));
    EXPECT_EQ(getpixel(LEFT + 100, TOP + 50), RED);
  });
  backend.wheel(-1, 0, WHEEL_CTRL).check([] { EXPECT_TRUE(statusis("ZOOM 2X")); });
  backend.wheel(-5, 0, WHEEL_CTRL).check([] { EXPECT_TRUE(statusis("ZOOM 1X")); });
  quit();
  run();
}

// A tall and wide picture whose colour tells each row's and column's tenth.
TEST_F(ZoomTest, TheWheelScrollsATenthOfTheViewAndStopsAtTheEnds) {
  writepicture("big.bmp", 1000, 1200, [](int x, int y) {
    return y == 42 ? RED : x == 57 ? 2 : WHITE;
  });
  open("big.bmp");
  backend.move(300, 200).wheel(1).check([] {
    // At the top nothing moves.
    EXPECT_EQ(getpixel(LEFT, TOP + 42), RED);
  });
  backend.wheel(-1).check([] {
    // 421 rows shown: a notch is 42 of them.
    EXPECT_EQ(getpixel(LEFT, TOP), RED);
  });
  backend.wheel(-1, 0, WHEEL_SHIFT).check([] { EXPECT_EQ(getpixel(LEFT, TOP + 5), 2); });
  backend.wheel(0, -1).check([] { EXPECT_EQ(getpixel(LEFT + 57, TOP + 5), 2); });
  // At 1x the vertical bar ends at 450, the view's last row being row 870.
  backend.wheel(-100).check([] {
    EXPECT_EQ(getpixel(LEFT + 57, TOP + 5), 2);
    EXPECT_EQ(count(LEFT, TOP, LEFT + 569, TOP + 420, RED), 0);
  });
  // Zoomed in, the bars run over the whole picture: the wheel stops with
  // the last row at the view's bottom.
  backend.key('+').wheel(-1000).wheel(0, 1000).check([] {
    EXPECT_TRUE(statusis("ZOOM 2X"));
    EXPECT_EQ(getpixel(LEFT + 569, TOP + 419), WHITE);
    EXPECT_EQ(getpixel(LEFT + 569, TOP + 420), 0);
  });
  quit();
  run();
}

TEST_F(ZoomTest, AOnePixelWidePictureOfTheLargestHeightScrollsToItsEnd) {
  writepicture("tall.bmp", 1, 65535, [](int, int y) { return y == 65534 ? RED : WHITE; });
  open("tall.bmp");
  backend.move(300, 470);
  for (int i = 0; i < 5; i++) backend.key('+');
  backend.wheel(-100000).check([] {
    EXPECT_TRUE(statusis("ZOOM 32X"));
    // 421 rows of view hold 13 picture rows; the last one is red.
    EXPECT_TRUE(blockis(0, 65534, 32, 0, 65535 - 13, RED, true));
    EXPECT_TRUE(blockis(0, 65533, 32, 0, 65535 - 13, WHITE, true));
  });
  backend.wheel(100000).check([] { EXPECT_TRUE(blockis(0, 0, 32, 0, 0, WHITE, true)); });
  quit();
  run();
}

TEST_F(ZoomTest, ThePencilAndTheDropperTakeThePicturePixelUnderThePointer) {
  backend.move(LEFT, TOP).key('+').key('+').key('+');
  // At 8x screen point (52 + 8 * 10 + 7, 23 + 8 * 5 + 7) is the grid of pixel (10, 5).
  choosetool(TOOL_PENCIL).click(LEFT + 87, TOP + 47);
  backend.move(LEFT + 86, TOP + 46).check([] {
    EXPECT_TRUE(positionis("010,005"));
    EXPECT_TRUE(blockis(10, 5, 8, 0, 0, 0, true));
  });
  // On the grid, which shows light grey there between the black pixel and
  // the white one below, the dropper takes the black pixel.
  choosetool(TOOL_DROPPER).click(LEFT + 87, TOP + 47, 2);
  backend.move(LEFT + 86, TOP + 46).check([] {
    EXPECT_EQ(getpixel(LEFT + 87, TOP + 47), 7);
    EXPECT_TRUE(colorsare(0, 0));
  });
  saveas("dot.bmp").check([] {
    const std::string bytes = contents("dot.bmp");
    EXPECT_EQ(savedpixel(bytes, 10, 5), 0);
    EXPECT_EQ(savedpixel(bytes, 11, 5), WHITE);
    EXPECT_EQ(savedpixel(bytes, 10, 6), WHITE);
  });
  quit();
  run();
}

TEST_F(ZoomTest, TheReadOutFollowsTheZoomWithoutAMove) {
  backend.move(100, 100).move(102, 100).check([] { EXPECT_TRUE(positionis("050,077")); });
  backend.wheel(3, 0, WHEEL_CTRL).check([] {
    EXPECT_TRUE(statusis("ZOOM 8X"));
    // Zoomed, the picture pixel under the pointer, from the picture's corner.
    EXPECT_TRUE(positionis("050,077"));
  });
  quit();
  run();
}

TEST_F(ZoomTest, TheZoomKeysAreTextWhileTheTextToolTypes) {
  choosetool(TOOL_TEXT).click(100, 100);
  backend.type("+=-g").key(KEY_ENTER);
  backend.move(101, 101).check([] {
    EXPECT_TRUE(statusis("READY"));
    // Four characters of the 8 x 8 font from the press point, at 1x.
    EXPECT_GT(count(100, 100, 131, 107, 0), 0);
    EXPECT_EQ(getpixel(LEFT + 400, TOP + 400), 14);
  });
  quit();
  run();
}

TEST_F(ZoomTest, AStepMadeAtOneZoomIsUndoneAndRedoneAtAnother) {
  // A dot at 4x on picture pixel (10, 5), undone and redone at 1x.
  backend.move(LEFT, TOP).key('+').key('+');
  choosetool(TOOL_PENCIL).click(LEFT + 4 * 10 + 2, TOP + 4 * 5 + 3);
  backend.move(LEFT, TOP).key('-').key('-').key(KEY_CTRL_Z).check([] {
    EXPECT_EQ(getpixel(LEFT + 10, TOP + 5), WHITE);
  });
  backend.key(KEY_CTRL_Y).check([] { EXPECT_EQ(getpixel(LEFT + 10, TOP + 5), 0); });
  // A dot at 1x on (20, 8), undone at 4x.
  backend.click(LEFT + 20, TOP + 8).move(LEFT, TOP).key('+').key('+').check([] {
    EXPECT_TRUE(blockis(20, 8, 4, 0, 0, 0));
  });
  backend.key(KEY_CTRL_Z).check([] {
    EXPECT_TRUE(blockis(20, 8, 4, 0, 0, WHITE));
    EXPECT_TRUE(blockis(10, 5, 4, 0, 0, 0));
  });
  backend.key(KEY_CTRL_Z).check([] { EXPECT_TRUE(blockis(10, 5, 4, 0, 0, WHITE)); });
  quit();
  run();
}

TEST_F(ZoomTest, TheResizeHandleIsAtTheScaledCornerAndGivesSizesInPicturePixels) {
  writepicture("pic.bmp", 100, 50, [](int, int) { return WHITE; });
  open("pic.bmp");
  // At 2x the handle of the 100 x 50 picture is at (52 + 200, 23 + 100).
  backend.move(LEFT, TOP).key('+').check([] { EXPECT_EQ(getpixel(LEFT + 200, TOP + 100), 14); });
  // Dragged anywhere inside a picture pixel's block, its corner is taken.
  backend.move(LEFT + 200, TOP + 100).idle(10).press().idle(10);
  backend.move(LEFT + 241, TOP + 121).release().idle(10);
  backend.move(300, 300).idle(10).check([] {
    EXPECT_EQ(getpixel(LEFT + 240, TOP + 120), 14);
    EXPECT_TRUE(blockis(119, 59, 2, 0, 0, WHITE));
  });
  savedsizeis(120, 60);
  quit();
  run();
}

TEST_F(ZoomTest, ZoomedTheResizeHandleIsTakenAnywhereOnItsBlock) {
  writepicture("pic.bmp", 100, 50, [](int, int) { return WHITE; });
  open("pic.bmp");
  // At 4x the handle's block is (452, 223)-(455, 226); taken at its far
  // corner and dropped in the block of position (120, 60).
  backend.move(LEFT, TOP).key('+').key('+');
  backend.move(LEFT + 403, TOP + 203).idle(10).press().idle(10);
  backend.move(LEFT + 481, TOP + 242).release().idle(10);
  backend.move(300, 470).idle(10);
  savedsizeis(120, 60);
  quit();
  run();
}
