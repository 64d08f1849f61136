/*
 * The pointer shapes are checked at two levels: single pixels through pointercolor, and whole
 * frames through composeframe, which lays the pointer over the screen's pixels. The fixture fills
 * the screen with colour 6, so the palette entry found in a frame tells which kind of pointer
 * pixel lies there: 0 black, 15 white, 6 transparent and 9 inverted.
 */
#include "device/pointers.h"

#include <vector>

#include "device/mouse.h"
#include "platform/frame.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/pointer.h"
#include "support/testsupport.h"

namespace {

// The four kinds of pointer pixel, told apart by what they do to two screen
// colours.
enum Kind { BLACK, WHITE, TRANSPARENT, INVERTED };

// One background colour would not do: over 6 alone, an inverted pixel gives 9, just as a fixed 9
// would. Over 9 the inverted pixel gives 6, which settles it. A result that fits no kind is
// reported as a failure and still returned as INVERTED.
Kind kindof(const uint16_t* shape, int col, int row) {
  const int over6 = pointercolor(shape, col, row, 6);
  const int over9 = pointercolor(shape, col, row, 9);
  if (over6 == 0 && over9 == 0) return BLACK;
  if (over6 == 15 && over9 == 15) return WHITE;
  if (over6 == 6 && over9 == 9) return TRANSPARENT;
  EXPECT_EQ(over6, 15 - 6);
  EXPECT_EQ(over9, 15 - 9);
  return INVERTED;
}

class Pointers : public ::testing::Test {
 protected:
  void SetUp() override {
    startplatform(&backend);
    ASSERT_NE(initmouse(), 0);
    setfillstyle(1, 6);
    bar(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    frame.resize(SCREEN_WIDTH * SCREEN_HEIGHT);
  }
  // The colour of the composed frame at (x, y) with the pointer at (mx, my).
  uint32_t shown(const uint16_t* shape, int hotx, int hoty, int mx, int my, int x, int y) {
    // Whether the pointer appears is left to the caller's showmouse or hidemouse; this only sets
    // shape, hot spot and position before composing.
    changecursor(shape, hotx, hoty);
    queuemouse(mx, my, 0);
    composeframe(frame.data());
    return frame[y * SCREEN_WIDTH + x];
  }
  HeadlessBackend backend;
  std::vector<uint32_t> frame;
};

TEST_F(Pointers, MaskAndCursorBitsGiveTheFourKinds) {
  struct Case {
    const uint16_t* shape;
    int col, row;
    Kind kind;
  };
  const Case cases[] = {
      {POINT1, 0, 0, BLACK},     {POINT1, 1, 1, WHITE},      {POINT1, 5, 5, TRANSPARENT},
      {PENCIL2, 7, 6, INVERTED}, {PENCIL2, 6, 0, WHITE},     {PENCIL2, 0, 0, TRANSPARENT},
      {PENCIL, 0, 15, BLACK},    {DROPPER, 0, 15, INVERTED}, {FILL, 2, 14, INVERTED},
      {RUBBER, 4, 0, INVERTED},  {RUBBER, 6, 2, WHITE},      {RUBBER, 9, 2, TRANSPARENT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kindof(c.shape, c.col, c.row), c.kind) << c.col << "," << c.row;
  }
}

TEST_F(Pointers, RestingFramesDifferOnlyInColour) {
  for (int row = 0; row < 16; ++row) {
    for (int col = 0; col < 16; ++col) {
      const Kind one = kindof(POINT1, col, row), two = kindof(POINT2, col, row);
      // Black and white trade places between the two frames, while transparent and inverted pixels
      // must stay as they are.
      const Kind swapped = one == BLACK ? WHITE : one == WHITE ? BLACK : one;
      EXPECT_EQ(two, swapped) << col << "," << row;
    }
  }
}

TEST_F(Pointers, HotSpotLiesOnTheReportedPosition) {
  showmouse();
  EXPECT_EQ(shown(PENCIL2, PENCIL2_X, PENCIL2_Y, 100, 100, 100, 100), VGA_PALETTE[15 - 6]);
  EXPECT_EQ(shown(PENCIL, PENCIL_X, PENCIL_Y, 100, 100, 100, 100), VGA_PALETTE[0]);
  EXPECT_EQ(shown(PENCIL, PENCIL_X, PENCIL_Y, 100, 100, 100, 85), VGA_PALETTE[6]);
  EXPECT_EQ(shown(DROPPER, DROPPER_X, DROPPER_Y, 100, 100, 100, 100), VGA_PALETTE[15 - 6]);
  EXPECT_EQ(shown(RUBBER, RUBBER_X, RUBBER_Y, 100, 100, 99, 100), VGA_PALETTE[15 - 6]);
  EXPECT_EQ(shown(RUBBER, RUBBER_X, RUBBER_Y, 100, 100, 100, 101), VGA_PALETTE[15]);
}

TEST_F(Pointers, DrawnOnlyWhileShownAndNeverIntoTheScreen) {
  EXPECT_EQ(shown(POINT1, 0, 0, 10, 10, 10, 10), VGA_PALETTE[6]) << "hidden after initmouse";
  showmouse();
  EXPECT_EQ(shown(POINT1, 0, 0, 10, 10, 10, 10), VGA_PALETTE[0]);
  // The composed frame shows black here, but the screen's own pixel keeps the fill colour, so
  // nothing has to be restored when the pointer moves.
  EXPECT_EQ(getpixel(10, 10), 6);
  hidemouse();
  EXPECT_EQ(shown(POINT1, 0, 0, 10, 10, 10, 10), VGA_PALETTE[6]);
}

TEST_F(Pointers, ClippedAtTheScreenEdges) {
  showmouse();
  EXPECT_EQ(shown(PENCIL, PENCIL_X, PENCIL_Y, 0, 479, 0, 479), VGA_PALETTE[0]);
  // At x 639 only the shape's first column fits on the screen; the pixel that remains must still
  // be drawn.
  EXPECT_EQ(shown(POINT1, 0, 0, 639, 0, 639, 0), VGA_PALETTE[0]);
}

}  // namespace
