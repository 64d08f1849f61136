#include "app/apptest.h"
#include "app/mainscreen_layout.h"

// Zoomed in, the scroll bars run over the picture's width and height: a
// command that changes the picture's size gives them the new one, so the
// wheel reaches every part of a larger picture and a smaller one is not left
// scrolled beyond its end.

namespace {

// The view's corner.
constexpr int LEFT = VIEW_LEFT;
constexpr int TOP = VIEW_TOP;
constexpr int RED = 4;
// Picture pixels that the view shows at 4x: 570 x 421 screen pixels.
constexpr int SHOWN_X = 142;
constexpr int SHOWN_Y = 105;

// Whether picture pixel (x, y) shows red at 4x, scrolled to (xbegin, ybegin).
bool redat(int x, int y, int xbegin, int ybegin) {
  const int sx = LEFT + (x - xbegin) * 4;
  const int sy = TOP + (y - ybegin) * 4;
  return AppTest::count(sx, sy, sx + 3, sy + 3, RED) == 16;
}

}  // namespace

class ZoomSizeTest : public AppTest {};

TEST_F(ZoomSizeTest, TheBarsFollowAStretchAndAShrink) {
  writepicture("pic.bmp", 400, 400, [](int x, int y) { return x == 399 && y == 399 ? RED : 15; });
  open("pic.bmp");
  backend.move(300, 470).key('+').key('+');
  item(EDITKEY, 3);  // STRETCH: 800 x 800, the red pixel at its corner
  backend.move(300, 200).wheel(-1000).wheel(0, 1000).check(
      [] { EXPECT_TRUE(redat(799, 799, 800 - SHOWN_X, 800 - SHOWN_Y)); });
  backend.move(300, 470);
  item(EDITKEY, 4);  // SHRINK: 400 x 400 again
  backend.check([] { EXPECT_TRUE(redat(399, 399, 400 - SHOWN_X, 400 - SHOWN_Y)); });
  quit();
  run();
}
