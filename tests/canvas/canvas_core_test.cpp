/*
 * Tests how a canvas shows, edits and resizes its picture on a headless screen, reading results
 * back from both the screen and the picture buffer. The constructor's first four numbers are the
 * view's inclusive screen corners and the last two the picture's size. setpixel takes a point
 * relative to the view's corner: adding the corner gives the screen pixel, adding xbegin and
 * ybegin the picture pixel. Buffers are addressed row by row, as y * width + x.
 */
#include <memory>

#include "canvas/canvas.h"
#include "platform/graphics.h"
#include "platform/screen.h"
#include "store/buffer.h"
#include "store/diskbuffer.h"
#include "support/testsupport.h"

namespace {

class CanvasCore : public ::testing::Test {
 protected:
  // Every test begins with a fresh screen and with the counters of DiskBuffer reset, since those
  // are shared by the whole process.
  void SetUp() override {
    startplatform(&backend);
    DiskBuffer::resetcounters();
  }

  // Counts the screen pixels of one colour inside a rectangle.
  static int count(int left, int top, int right, int bottom, int color) {
    // Both edges are included, so a rectangle from 52 to 451 is 400 pixels wide.
    int n = 0;
    for (int y = top; y <= bottom; y++) {
      for (int x = left; x <= right; x++) n += getpixel(x, y) == color;
    }
    return n;
  }

  HeadlessBackend backend;
  TempDir dir;
};

// A picture pixel of the 800 x 600 test pattern.
int pattern(uint32_t x, uint32_t y) {
  // Neighbours differ by 1 along a row and by 3 down a column, so a picture shown one pixel off in
  // either direction does not match.
  return static_cast<int>((x + 3 * y) % 16);
}

TEST_F(CanvasCore, NewCanvasShowsAWhiteSquareAndTheHandle) {
  Canvas canvas(52, 23, 622, 444, 400, 400);
  setfillstyle(1, 5);
  // The whole screen is first painted in colour 5, so that black drawn by the canvas can be told
  // from pixels it never touched.
  bar(0, 0, 639, 479);
  canvas.display();
  EXPECT_EQ(count(52, 23, 451, 422, 15), 400 * 400);
  // The view is 571 x 422 pixels; what the white square leaves is black but for the one handle
  // pixel, just beyond the picture's corner at 52 + 400, 23 + 400.
  EXPECT_EQ(count(52, 23, 622, 444, 0), 571 * 422 - 400 * 400 - 1);
  EXPECT_EQ(getpixel(452, 423), 14);
  EXPECT_EQ(getpixel(51, 23), 5);
  EXPECT_EQ(getpixel(623, 444), 5);
}

TEST_F(CanvasCore, ScrolledPictureFillsTheViewButItsBorders) {
  Canvas canvas(52, 23, 622, 444, 800, 600);
  for (uint32_t y = 0; y < 600; y++) {
    for (uint32_t x = 0; x < 800; x++) canvas.buffer()->set(y * 800 + x, pattern(x, y));
  }
  canvas.xbegin = 100;
  canvas.ybegin = 50;
  canvas.display();
  int wrong = 0;
  for (int y = 23; y < 444; y++) {
    // A screen pixel shows the picture pixel at its distance from the view's corner plus the
    // scroll: (621, 443) shows (569 + 100, 420 + 50) = (669, 470).
    for (int x = 52; x < 622; x++) wrong += getpixel(x, y) != pattern(x - 52 + 100, y - 23 + 50);
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(getpixel(52, 23), pattern(100, 50));
  EXPECT_EQ(getpixel(621, 443), pattern(669, 470));
  // The view's last column and last row stay black even though the picture goes on beneath them.
  EXPECT_EQ(count(622, 23, 622, 444, 0), 422);
  EXPECT_EQ(count(52, 444, 622, 444, 0), 571);
  // The pattern itself contains colour 14, so the handle's absence is shown by finding no more of
  // that colour on the screen than in the picture area.
  EXPECT_EQ(count(0, 0, 639, 479, 14), count(52, 23, 621, 443, 14));
}

TEST_F(CanvasCore, ScrolledPastThePictureShowsBlack) {
  Canvas canvas(10, 10, 50, 50, 20, 20);
  // A scroll of 20 leaves no column of the 20-pixel picture to show. The handle is still expected
  // at 10 + 20 on both axes, without the scroll taken off.
  canvas.xbegin = 20;
  canvas.ybegin = 5;
  canvas.display();
  EXPECT_EQ(count(10, 10, 50, 50, 0), 41 * 41 - 1);
  EXPECT_EQ(getpixel(30, 30), 14);
}

TEST_F(CanvasCore, IsWithinCoversThePicturePixelsOfTheView) {
  Canvas canvas(52, 23, 622, 444, 400, 400);
  const struct {
    int x, y, within;
  } cases[] = {{52, 23, 1},  {451, 23, 1}, {452, 23, 0},  {51, 23, 0},
               {52, 422, 1}, {52, 423, 0}, {451, 422, 1}, {52, 22, 0}};
  for (const auto& c : cases) EXPECT_EQ(canvas.iswithin(c.x, c.y), c.within) << c.x << "," << c.y;

  Canvas large(52, 23, 622, 444, 800, 600);
  // Here the view's last column and row count as within, although display leaves them black.
  EXPECT_EQ(large.iswithin(622, 444), 1);
  EXPECT_EQ(large.iswithin(623, 444), 0);
  // Ten columns are left from 790 to 799, so the last one lies at 52 + 9 = 61.
  large.xbegin = 790;
  EXPECT_EQ(large.iswithin(61, 30), 1);
  EXPECT_EQ(large.iswithin(62, 30), 0);
}

TEST_F(CanvasCore, SetPixelPaintsScreenAndPicture) {
  Canvas canvas(52, 23, 622, 444, 400, 400);
  canvas.display();
  // A point left of the view must leave the screen as it is; the one at 400 further down is just
  // past the picture's right edge.
  canvas.setpixel(-1, 5, 4);
  EXPECT_EQ(count(0, 0, 639, 479, 4), 0);
  canvas.setpixel(0, 0, 4);
  EXPECT_EQ(getpixel(52, 23), 4);
  EXPECT_EQ(canvas.buffer()->get(0), 4);
  canvas.setpixel(400, 0, 4);
  EXPECT_EQ(getpixel(452, 23), 0);
}

TEST_F(CanvasCore, PointOutsideTheViewChangesThePictureOnly) {
  Canvas canvas(52, 23, 622, 444, 800, 600);
  canvas.display();
  // The screen column would be 52 + 600 = 652, past the view's edge at 622, but the point is still
  // inside the 800-pixel picture.
  canvas.setpixel(600, 10, 4);
  EXPECT_EQ(canvas.buffer()->get(10 * 800 + 600), 4);
  EXPECT_EQ(count(0, 0, 639, 479, 4), 0);
}

TEST_F(CanvasCore, InvertTwiceRestores) {
  Canvas canvas(52, 23, 622, 444, 400, 400);
  canvas.display();
  canvas.setpixel(3, 3, 2);
  // Code -1 replaces a colour by 15 minus itself, so 2 becomes 13 and a second call brings 2 back.
  canvas.setpixel(3, 3, -1);
  EXPECT_EQ(getpixel(55, 26), 13);
  EXPECT_EQ(canvas.buffer()->get(3 * 400 + 3), 13);
  canvas.setpixel(3, 3, -1);
  EXPECT_EQ(getpixel(55, 26), 2);
  EXPECT_EQ(canvas.buffer()->get(3 * 400 + 3), 2);
}

TEST_F(CanvasCore, PatternCodesTileTheSelection) {
  Canvas canvas(52, 23, 622, 444, 400, 400);
  canvas.display();
  // Without a selection there is nothing to tile, and the pixel keeps its white.
  canvas.setpixel(7, 4, -2);
  EXPECT_EQ(canvas.buffer()->get(4 * 400 + 7), 15);
  EXPECT_EQ(getpixel(59, 27), 15);

  canvas.selection = std::make_unique<Buffer>(3, 3);
  for (int i = 0; i < 9; i++) canvas.selection->set(i, 0);
  canvas.selection->set(1 * 3 + 1, 9);
  // The selection repeats every 3 pixels, so (7, 4) takes its pixel (1, 1), which is 9. Code -3
  // gives the inverse, 15 - 9 = 6. The point (6, 3) falls on (0, 0) and gets 0.
  const struct { int code, color; } cases[] = {{-2, 9}, {-3, 6}};
  for (const auto& c : cases) {
    canvas.setpixel(7, 4, c.code);
    EXPECT_EQ(canvas.buffer()->get(4 * 400 + 7), c.color);
    EXPECT_EQ(getpixel(59, 27), c.color);
  }
  canvas.setpixel(6, 3, -2);
  EXPECT_EQ(canvas.buffer()->get(3 * 400 + 6), 0);
}

TEST_F(CanvasCore, PatternFollowsTheScrollPosition) {
  Canvas canvas(52, 23, 622, 444, 800, 600);
  canvas.selection = std::make_unique<Buffer>(3, 3);
  canvas.selection->set(2 * 3 + 1, 9);
  canvas.xbegin = 1;
  canvas.ybegin = 2;
  // Tiling goes by picture position, not view position: (6 + 1, 6 + 2) = (7, 8) takes selection
  // pixel (1, 2), set to 9 above. Without the scroll it would take (0, 0).
  canvas.setpixel(6, 6, -2);
  EXPECT_EQ(canvas.buffer()->get(8 * 800 + 7), 9);
}

TEST_F(CanvasCore, EmptySelectionHasNoPattern) {
  Canvas canvas(52, 23, 622, 444, 400, 400);
  // A selection with sides of 0 cannot be tiled, as the remainder by 0 is undefined, so both codes
  // must leave the pixel at 1 * 400 + 1 white.
  canvas.selection = std::make_unique<Buffer>(0, 0);
  canvas.setpixel(1, 1, -2);
  canvas.setpixel(1, 1, -3);
  EXPECT_EQ(canvas.buffer()->get(401), 15);
}

TEST_F(CanvasCore, ResetKeepsTheOverlap) {
  Canvas canvas(52, 23, 622, 444, 400, 400);
  for (uint32_t y = 0; y < 400; y++) {
    for (uint32_t x = 0; x < 400; x++) canvas.buffer()->set(y * 400 + x, pattern(x, y));
  }
  canvas.xbegin = 3;
  // Narrower and taller at once: rows must be moved from a stride of 400 to one of 200, and the
  // 100 new rows at the bottom must be white.
  canvas.reset(200, 500);
  ASSERT_EQ(canvas.width(), 200u);
  ASSERT_EQ(canvas.height(), 500u);
  EXPECT_EQ(canvas.buffer()->width, 200);
  EXPECT_EQ(canvas.xbegin, 3u);
  int wrong = 0;
  for (uint32_t y = 0; y < 500; y++) {
    for (uint32_t x = 0; x < 200; x++) {
      wrong += canvas.buffer()->get(y * 200 + x) != (y < 400 ? pattern(x, y) : 15);
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(CanvasCore, GetcolSwapsPairsAndKeepsOthers) {
  // The swap exchanges bits 0 and 2, so 1 pairs with 4, 3 with 6, 9 with 12 and 11 with 14. It is
  // its own inverse, which lets one function serve both directions; values outside 0 to 15 come
  // back unchanged.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int c = 0; c < 16; c++) {
    EXPECT_EQ(Canvas::getcol(c), expected[c]);
    EXPECT_EQ(Canvas::getcol(Canvas::getcol(c)), c);
  }
  for (int c : {-1, 16, 17, 255}) EXPECT_EQ(Canvas::getcol(c), c);
}

TEST_F(CanvasCore, DestroyingTheCanvasRemovesItsSwapFiles) {
  auto canvas = std::make_unique<Canvas>(0, 0, 20, 20, 100, 100);
  canvas->selection = std::make_unique<Buffer>(5, 5);
  // One file belongs to the picture and one to the selection.
  EXPECT_EQ(swapfiles().size(), 2u);
  // This is the unique_ptr's reset, which destroys the canvas and with it the selection it owns,
  // not the canvas's own method that changes the size.
  canvas.reset();
  EXPECT_TRUE(swapfiles().empty());
}

}  // namespace
