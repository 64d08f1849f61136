#include <vector>

#include "app/mainscreen_layout.h"
#include "canvastest.h"

// The grid between the picture pixels' blocks from 8x: each line differs
// from both pixels it separates, also between a colour and its inverse, and
// a pixel set on its own leaves the grid as a whole repaint draws it.

namespace {

constexpr int M = 8;

// Whether every grid pixel of the view's whole blocks differs from the two
// blocks it lies between: the vertical lines from the blocks left and right
// of them, the horizontal ones (crossings included) from those above and
// below.
::testing::AssertionResult gridseparates(int columns, int rows) {
  const auto block = [](int c, int r) { return getpixel(VIEW_LEFT + c * M, VIEW_TOP + r * M); };
  for (int r = 0; r < rows; r++) {
    for (int c = 0; c < columns; c++) {
      const int x = VIEW_LEFT + c * M + M - 1;
      const int y = VIEW_TOP + r * M + M - 1;
      for (int i = 0; i < M - 1 && c + 1 < columns; i++) {
        const int line = getpixel(x, VIEW_TOP + r * M + i);
        if (line == block(c, r) || line == block(c + 1, r)) {
          return ::testing::AssertionFailure() << "vertical line at " << c << "," << r;
        }
      }
      for (int j = 0; j < M && r + 1 < rows; j++) {
        const int line = getpixel(VIEW_LEFT + c * M + j, y);
        if (line == block(c, r) || line == block(c, r + 1)) {
          return ::testing::AssertionFailure() << "horizontal line at " << c << "," << r;
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

class ZoomGridTest : public CanvasTest {};

TEST_F(ZoomGridTest, TheGridStandsOutBetweenAColourAndItsInverse) {
  // A one-pixel checkerboard of each colour and its inverse, then of two
  // unrelated colours and of random ones.
  for (int color = 0; color < 16; color++) {
    SCOPED_TRACE(color);
    canvas = makecanvas(60, 40);
    uint8_t* bytes = canvas->buffer()->data();
    for (int i = 0; i < 60 * 40; i++) {
      bytes[i] = static_cast<uint8_t>((i % 60 + i / 60) % 2 == 0 ? color : 15 - color);
    }
    canvas->magnify = level(M);
    canvas->display();
    EXPECT_TRUE(gridseparates(60, 40));
  }
  canvas = makecanvas(60, 40);
  randompicture(*canvas, 5);
  canvas->magnify = level(M);
  canvas->display();
  EXPECT_TRUE(gridseparates(60, 40));
}

TEST_F(ZoomGridTest, APixelSetAloneLeavesTheGridOfAWholeRepaint) {
  canvas = makecanvas(60, 40);
  randompicture(*canvas, 9, 2);
  canvas->magnify = level(M);
  canvas->xbegin = 3;
  canvas->ybegin = 2;
  canvas->display();
  // Black and white pixels set over a picture of black and blue ones.
  for (int i = 0; i < 200; i++) canvas->setpixel(i * 7 % 60, i * 11 % 40, i % 3 == 0 ? 15 : 0);
  const std::vector<uint8_t> drawn = snapshot();
  canvas->display();
  EXPECT_EQ(drawn, snapshot());
  EXPECT_TRUE(gridseparates(57, 38));
}
