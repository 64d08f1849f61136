#include <string>
#include <vector>

#include "app/apptest.h"
#include "app/mainscreen_layout.h"

// The view around the zoom: the scroll bars over the picture as the view
// shows it, the arrows' pace, the bars after a cancelled OPEN, the read-out
// in picture pixels and the levels below 1x.

namespace {

// The view's corner.
constexpr int LEFT = VIEW_LEFT;
constexpr int TOP = VIEW_TOP;
constexpr int RED = 4;
constexpr int WHITE = 15;

// The screen column of the first red pixel of view row `y`, or -1.
int firstred(int y) {
  for (int x = LEFT; x < 622; x++) {
    if (getpixel(x, y) == RED) return x;
  }
  return -1;
}

// The pixels of the two bars, to compare before and after.
std::vector<int> bars() {
  std::vector<int> pixels;
  for (int x = 52; x <= 638; x++) {
    for (int y = 445; y <= 460; y++) pixels.push_back(getpixel(x, y));
  }
  for (int y = 23; y <= 444; y++) {
    for (int x = 623; x <= 638; x++) pixels.push_back(getpixel(x, y));
  }
  return pixels;
}

}  // namespace

class ZoomViewTest : public AppTest {};

TEST_F(ZoomViewTest, AtTheBarsEndsThePicturesLastColumnAndRowMeetTheViewsEdges) {
  writepicture("pic.bmp", 400, 400,
               [](int x, int y) { return x == 399 || y == 399 ? RED : WHITE; });
  open("pic.bmp");
  // At 4x from the corner the view shows 142 columns and 105 rows; the
  // thumbs are their share of the tracks, 550 x 142 / 400 and 401 x 105 /
  // 400 pixels.
  backend.move(LEFT, TOP).key('+').key('+').check([] {
    EXPECT_TRUE(shows(62, 445, 257, 460, [] { drawbutton(62, 445, 257, 460, 0); }));
    EXPECT_TRUE(shows(623, 33, 638, 138, [] { drawbutton(623, 33, 638, 138, 0); }));
  });
  backend.move(100, 452).press().idle(5).move(630, 452).idle(5).release().idle(5);
  backend.move(630, 100).press().idle(5).move(630, 470).idle(5).release().idle(5);
  backend.move(300, 470).idle(5).check([] {
    EXPECT_TRUE(shows(417, 445, 612, 460, [] { drawbutton(417, 445, 612, 460, 0); }));
    EXPECT_TRUE(shows(623, 329, 638, 434, [] { drawbutton(623, 329, 638, 434, 0); }));
    // Column 399 in the view's last whole block, row 399 likewise.
    EXPECT_EQ(getpixel(LEFT + 141 * 4, TOP + 10), RED);
    EXPECT_EQ(getpixel(LEFT + 140 * 4, TOP + 10), WHITE);
    EXPECT_EQ(getpixel(LEFT + 10, TOP + 104 * 4), RED);
    EXPECT_EQ(getpixel(LEFT + 10, TOP + 103 * 4), WHITE);
    EXPECT_EQ(count(LEFT, TOP, LEFT + 567, TOP + 419, 0), 0);
  });
  quit();
  run();
}

// The zoom level of each case: -1 for 1/2, 0 for 1x after a change of zoom.
class ZoomViewArrowTest : public AppTest, public ::testing::WithParamInterface<int> {};

TEST_P(ZoomViewArrowTest, AHeldArrowMovesTheViewByTheSameScreenPixelsAtEveryZoom) {
  const int level = GetParam();
  // A red band 16 columns wide at column 400 of a wide picture, kept under
  // the pointer by the zoom.
  writepicture("wide.bmp", 4000, 50, [](int x, int) { return x >= 400 && x < 416 ? RED : WHITE; });
  open("wide.bmp");
  backend.move(LEFT + 400, TOP + 10);
  if (level <= 0) backend.key('+');
  for (int i = 0; i < level; i++) backend.key('+');
  for (int i = level; i <= 0; i++) backend.key('-');
  static int before;
  backend.idle(2).check([] { before = firstred(TOP + 10); });
  // The right arrow held for 150 passes of the bar's loop: 150 screen pixels,
  // within a picture pixel's block.
  backend.move(617, 452).press().idle(150).release().idle(5);
  backend.move(300, 470).idle(5).check([level] {
    const int m = level > 0 ? 1 << level : 1;
    const int moved = before - firstred(TOP + 10);
    EXPECT_GE(moved, 150 - m);
    EXPECT_LE(moved, 154 + m);
  });
  quit();
  run();
}

INSTANTIATE_TEST_SUITE_P(Levels, ZoomViewArrowTest, ::testing::Values(-1, 0, 1, 2, 3, 4, 5));

TEST_F(ZoomViewTest, ACancelledOpenLeavesTheBarsWithTheViewOnceZoomed) {
  writepicture("big.bmp", 2000, 2000, [](int x, int y) { return (x / 50 + y / 50) % 16; });
  open("big.bmp");
  backend.move(LEFT, TOP).key('+');
  backend.move(100, 452).press().idle(5).move(300, 452).idle(5).release().idle(5);
  backend.move(630, 100).press().idle(5).move(630, 300).idle(5).release().idle(5);
  static std::vector<int> before;
  backend.move(300, 470).idle(5).check([] { before = bars(); });
  command(FILEKEY, 'o').key(27);
  settle().check([] { EXPECT_EQ(bars(), before); });
  quit();
  run();
}

TEST_F(ZoomViewTest, ZoomedTheReadOutCountsFromThePicturesCorner) {
  writepicture("big.bmp", 2000, 2000, [](int, int) { return WHITE; });
  open("big.bmp");
  // Picture pixel (250, 180) under the pointer, anchored there by the zoom.
  backend.move(LEFT + 250, TOP + 180).key('+').key('+').key('+').idle(2).check([] {
    EXPECT_TRUE(statusis("ZOOM 8X"));
    EXPECT_TRUE(positionis("250,180"));
  });
  // Beyond three digits the read-out grows.
  backend.move(LEFT + 100, TOP + 100).key('-').key('-').key('-').key('-').idle(2);
  backend.wheel(-1000).wheel(0, 1000).move(621, 443).idle(2).check([] {
    EXPECT_TRUE(statusis("ZOOM 1/2X"));
    EXPECT_TRUE(positionis("1998,1998"));
  });
  quit();
  run();
}

// A tall picture whose colour tells each pixel's position.
int tallcolor(int x, int y) {
  return (x + 3 * y) % 16;
}

TEST_F(ZoomViewTest, ZoomingOutKeepsThePlaceAndGoesDownToTheWholePicture) {
  writepicture("tall.bmp", 1000, 6000, tallcolor);
  open("tall.bmp");
  // At 2x scrolled near row 4700, the pixel under the pointer stays at 1x.
  backend.move(LEFT + 100, TOP + 200).key('+').wheel(-200).idle(2);
  static std::vector<int> under;
  const auto around = [] {
    std::vector<int> colors;
    for (int x = LEFT + 96; x <= LEFT + 104; x += 2) colors.push_back(getpixel(x, TOP + 200));
    return colors;
  };
  backend.check([around] {
    under = around();
    // Picture row 4400 is under the pointer: the view's top is row 4300.
    EXPECT_EQ(getpixel(LEFT, TOP), tallcolor(50, 4300));
  });
  backend.key('-').check([around] {
    EXPECT_TRUE(statusis("ZOOM 1X"));
    EXPECT_EQ(getpixel(LEFT, TOP), tallcolor(0, 4200));
    EXPECT_EQ(getpixel(LEFT + 1, TOP), tallcolor(1, 4200));
    EXPECT_EQ(getpixel(LEFT, TOP + 5), tallcolor(0, 4205));
  });
  // Below 1x down to 1/16, at which the 6000 rows fit the view's 421.
  const char* const levels[] = {"ZOOM 1/2X", "ZOOM 1/4X", "ZOOM 1/8X", "ZOOM 1/16X", "ZOOM 1/16X"};
  for (const char* level : levels) {
    backend.key('-').check([level] { EXPECT_TRUE(statusis(level)); });
  }
  backend.move(300, 470).idle(2).check([] {
    // Each screen pixel shows the picture pixel at its position.
    for (int i = 0; i < 375; i += 7) {
      for (int j = 0; j < 63; j += 5) {
        EXPECT_EQ(getpixel(LEFT + j, TOP + i), tallcolor(j * 16, i * 16)) << j << "," << i;
      }
    }
    // The whole picture shows, with its handle beyond the corner.
    EXPECT_EQ(getpixel(LEFT + 63, TOP + 375), 14);
    EXPECT_EQ(count(LEFT + 63, TOP, 621, TOP + 374, 0), (621 - LEFT - 62) * 375);
  });
  quit();
  run();
}
