#include <string>

#include "app/apptest.h"
#include "platform/input.h"

// What comes with the zoom besides the view itself: the keys for the whole
// picture and for 1x, the window's name, the grid key below 8x, and panning
// with the middle button or with the space bar held.

namespace {

constexpr int LEFT = 52;
constexpr int TOP = 23;
constexpr int RED = 4;
constexpr int WHITE = 15;

}  // namespace

class ZoomExtrasTest : public AppTest {};

TEST_F(ZoomExtrasTest, ZeroShowsTheWholePictureAndOneGoesBackTo1x) {
  writepicture("tall.bmp", 1000, 6000, [](int x, int y) { return (x + y) % 16; });
  open("tall.bmp");
  backend.move(LEFT + 20, TOP + 100).key('0').check([] {
    EXPECT_TRUE(statusis("ZOOM 1/16X"));
    EXPECT_EQ(getpixel(LEFT + 63, TOP + 375), 14);
  });
  backend.key('1').check([] {
    EXPECT_TRUE(statusis("ZOOM 1X"));
    // The pixel under the pointer, (320, 1600) at 1/16, stays under it.
    EXPECT_EQ(getpixel(LEFT + 20, TOP + 100), (320 + 1600) % 16);
    EXPECT_EQ(getpixel(LEFT + 23, TOP + 100), (323 + 1600) % 16);
    EXPECT_EQ(getpixel(LEFT + 20, TOP + 105), (320 + 1605) % 16);
  });
  // A small picture fits at the largest level that shows it whole.
  writepicture("small.bmp", 20, 10, [](int, int) { return RED; });
  open("small.bmp");
  backend.key('0').check([] {
    EXPECT_TRUE(statusis("ZOOM 16X"));
    EXPECT_EQ(getpixel(LEFT + 320, TOP + 160), 14);
  });
  quit();
  run();
}

TEST_F(ZoomExtrasTest, TheWindowIsNamedAfterThePictureAndTheZoom) {
  backend.check([this] { EXPECT_EQ(backend.title(), "noname.bmp - 1x - Pixra"); });
  backend.move(LEFT + 10, TOP + 10).key('+').key('+').key('+').check([this] {
    EXPECT_EQ(backend.title(), "noname.bmp - 8x - Pixra");
  });
  writepicture("wide.bmp", 3000, 100, [](int, int) { return WHITE; });
  open("wide.bmp");
  backend.key('-').key('-').key('-').key('-').check(
      [this] { EXPECT_EQ(backend.title(), "wide.bmp - 1/2x - Pixra"); });
  quit();
  run();
}

TEST_F(ZoomExtrasTest, BelowEightTimesTheGridKeySaysWhatItDid) {
  backend.move(300, 470).key('g').check([] { EXPECT_TRUE(statusis("GRID OFF")); });
  backend.key('g').check([] { EXPECT_TRUE(statusis("GRID ON - SHOWN FROM 8X")); });
  quit();
  run();
}

TEST_F(ZoomExtrasTest, TheMiddleButtonAndTheSpaceBarPanWithoutPainting) {
  writepicture("pic.bmp", 1000, 1000, [](int x, int y) {
    return x == 300 && y == 200 ? RED : (x / 10 + y / 10) % 2 ? 1 : 2;
  });
  open("pic.bmp");
  choosetool(TOOL_PENCIL);
  // At 2x from the corner, picture pixel (300, 200) is at (652, 423): off
  // the view. It is brought in by two drags of 100 x 100 picture pixels.
  backend.move(LEFT, TOP).key('+');
  backend.move(500, 400).press(4).idle(2).move(300, 200).idle(2).release().idle(2);
  backend.check([] { EXPECT_EQ(getpixel(LEFT + 200 * 2, TOP + 100 * 2), RED); });
  backend.check([] { setspaceheld(true); });
  backend.move(400, 300).press().idle(2).move(300, 200).idle(2).release().idle(2);
  backend.check([] { setspaceheld(false); });
  backend.move(10, 470).idle(2).check([] {
    EXPECT_EQ(getpixel(LEFT + 150 * 2, TOP + 50 * 2), RED);
    EXPECT_TRUE(statusis("ZOOM 2X"));
  });
  saveas("panned.bmp").check([] {
    EXPECT_EQ(contents("pic.bmp").substr(118), contents("panned.bmp").substr(118));
  });
  quit();
  run();
}
