#include <string>
#include <vector>

#include "canvastest.h"

// The view's mapping between screen points and picture positions, beyond
// the view as well as inside it: the tools that follow the pointer out of
// the view (the line, the rectangle, the ellipse) take their end from there.

namespace {

constexpr int ZOOMS[] = {1, 2, 4, 8, 16, 32};
constexpr int RED = 4;

class ZoomMappingTest : public CanvasTest {
 protected:
  // The picture after a line dragged from position `from` to position `to`
  // (counted from the view's corner), at zoom `m`, the pointer at column `k`
  // of the end's block.
  std::vector<uint8_t> line(int m, Point from, Point to, int k) {
    canvas = makecanvas(64, 48);
    canvas->magnify = level(m);
    canvas->display();
    const Point start = canvas->toscreen(LEFT + from.x, TOP + from.y);
    const Point end = canvas->toscreen(LEFT + to.x, TOP + to.y);
    holdat(start.x, start.y);
    backend.move(end.x + k % m, end.y + k % m).release();
    canvas->drawline(start.x, start.y, RED);
    int x = 0, y = 0, b = 0;
    while (!backend.finished()) mouse_status(&x, &y, &b);
    return picture(*canvas);
  }
};

// Each screen point lies in the block of the picture pixel it is mapped to,
// left of and above the view as well as right of and below it.
TEST_F(ZoomMappingTest, EveryScreenPointLiesInTheBlockOfItsPosition) {
  for (const int m : ZOOMS) {
    canvas->magnify = level(m);
    for (int s = 0; s < SCREEN_WIDTH; s++) {
      const Point p = canvas->topicture(s, s % SCREEN_HEIGHT);
      const Point block = canvas->toscreen(p.x, p.y);
      ASSERT_TRUE(block.x <= s && s < block.x + m) << "zoom " << m << ", column " << s;
      ASSERT_TRUE(block.y <= s % SCREEN_HEIGHT && s % SCREEN_HEIGHT < block.y + m)
          << "zoom " << m << ", row " << s % SCREEN_HEIGHT;
    }
  }
}

// A line dragged out of the view, to the left or above it, ends at the same
// picture position at every zoom, wherever the pointer is in that block.
TEST_F(ZoomMappingTest, ALineDraggedOutOfTheViewEndsWhereItDoesAt1x) {
  const struct {
    Point from, to;
  } cases[] = {
      {{10, 10}, {-6, 30}},
      {{10, 20}, {30, -5}},
      {{20, 20}, {-3, -5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.to.x) + "," + std::to_string(c.to.y));
    const std::vector<uint8_t> at1x = line(1, c.from, c.to, 0);
    for (const int m : {2, 4}) {
      for (int k = 0; k < m; k++) {
        EXPECT_TRUE(line(m, c.from, c.to, k) == at1x) << "zoom " << m << ", column " << k;
      }
    }
  }
}

}  // namespace
