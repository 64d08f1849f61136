#include <vector>

#include "canvastest.h"

// Stretch and shrink of pictures whose new store is made in several pieces of
// rows, some of them starting at an odd row of the stretched picture.

namespace {

class ResizePiecesTest : public CanvasTest {};

TEST_F(ResizePiecesTest, StretchAndShrinkOverSeveralPiecesKeepEveryPixel) {
  const uint32_t w = 2000;
  const uint32_t h = 400;
  canvas = makecanvas(w, h);
  randompicture(*canvas, 7);
  const auto start = picture(*canvas);
  canvas->stretch();
  ASSERT_EQ(canvas->width(), 2 * w);
  ASSERT_EQ(canvas->height(), 2 * h);
  const auto stretched = picture(*canvas);
  for (uint32_t y = 0; y < 2 * h; y++) {
    for (uint32_t x = 0; x < 2 * w; x++) {
      ASSERT_EQ(stretched[static_cast<size_t>(y) * 2 * w + x],
                start[static_cast<size_t>(y / 2) * w + x / 2])
          << x << "," << y;
    }
  }
  canvas->shrink();
  EXPECT_EQ(canvas->width(), w);
  EXPECT_EQ(canvas->height(), h);
  EXPECT_EQ(picture(*canvas), start);
}

}  // namespace
