/*
 * Checks the drawing functions for bevels, text and image buttons, the colour grid and inverted
 * rectangles by reading pixels back from the screen. Simple shapes are tested by single pixels and
 * by counts of a colour in an area, where both corners belong to the area. Text buttons are
 * compared as whole screens with a second drawing made from explicit positions. Where nothing may
 * change, a snapshot taken beforehand serves as the reference.
 */
#include "widgets/bevel.h"

#include <vector>

#include "widgets/widgettest.h"

namespace {

class BevelTest : public WidgetTest {};

// The colours expected on the outline for one value of pressed. State 9 in the table shows that a
// value above 3 can draw like 3.
struct EdgeCase {
  int pressed;
  int topleft;      // top and left edges, and the corner (left, bottom)
  int bottomright;  // bottom and right edges, and the corner (right, top)
  int cornertl;     // the corner (left, top)
};

TEST_F(BevelTest, DrawbuttonEdgesInEveryState) {
  const EdgeCase cases[] = {
      {0, 15, 8, 15}, {1, 8, 15, 8}, {2, 15, 8, 15}, {3, 8, 8, 8}, {9, 8, 8, 8}};
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.pressed);
    cleardevice();
    drawbutton(10, 20, 50, 40, c.pressed);
    EXPECT_EQ(getpixel(10, 20), c.cornertl);
    EXPECT_EQ(getpixel(30, 20), c.topleft);
    EXPECT_EQ(getpixel(10, 30), c.topleft);
    EXPECT_EQ(getpixel(10, 40), c.topleft);
    EXPECT_EQ(getpixel(50, 20), c.bottomright);
    EXPECT_EQ(getpixel(30, 40), c.bottomright);
    EXPECT_EQ(getpixel(50, 30), c.bottomright);
    EXPECT_EQ(getpixel(50, 40), c.bottomright);
    // The face is what lies inside the outline: x from 11 to 49 and y from 21 to 39, 39 * 19
    // pixels of light grey.
    EXPECT_EQ(count(11, 21, 49, 39, 7), 39 * 19);
    // The button covers 41 * 21 pixels with its outline and none of them is black, so any stray
    // pixel outside lowers this count.
    EXPECT_EQ(count(0, 0, 639, 479, 0), 640 * 480 - 41 * 21);
  }
}

TEST_F(BevelTest, InputBoxIsSunkenAndWhite) {
  drawinputbox(10, 20, 50, 40);
  EXPECT_EQ(getpixel(10, 20), 8);
  EXPECT_EQ(getpixel(10, 40), 8);
  EXPECT_EQ(getpixel(50, 20), 15);
  EXPECT_EQ(getpixel(30, 40), 15);
  EXPECT_EQ(count(11, 21, 49, 39, 15), 39 * 19);
}

TEST_F(BevelTest, ColorBoxSwatches) {
  drawcolorbox(4, 30);
  EXPECT_EQ(count(5, 31, 24, 50, 0), 400);
  EXPECT_EQ(count(25, 171, 44, 190, 15), 400);
  // Colours run in pairs down the grid, even ones on the left. Colour 15 has k % 2 = 1 and k / 2 =
  // 7, which puts its swatch at (25, 171).
  for (int k = 0; k < 16; ++k) {
    SCOPED_TRACE(k);
    const int x = 5 + 20 * (k % 2);
    const int y = 31 + 20 * (k / 2);
    EXPECT_EQ(count(x, y, x + 19, y + 19, k), 400);
  }
  EXPECT_EQ(getpixel(4, 30), 8);
  EXPECT_EQ(getpixel(45, 191), 15);
  EXPECT_EQ(getpixel(46, 100), 0);
}

// The text button drawn by hand from the positions its look is defined by.
void expectedtextbutton(const char* text, int left, int top, int right, int bottom, int bevel,
                        int face, int x, int y, int shadow, int color) {
  drawbutton(left, top, right, bottom, bevel);
  // drawbutton already leaves a face of colour 7, so only other colours need a fill.
  if (face != 7) {
    setfillstyle(1, face);
    bar(left + 1, top + 1, right - 1, bottom - 1);
  }
  // The shadow goes first, so that the text covers it where they overlap.
  setcolor(0);
  outtextxy(x + shadow, y + shadow, text);
  setcolor(color);
  outtextxy(x, y, text);
}

// The values up to pressed are passed to drawtextbutton; the rest describe the expected picture.
// bevel is the state for drawbutton, and shadow is the offset of the black copy in both
// directions.
struct TextCase {
  const char* text;
  int left, top, right, bottom, pressed;
  int bevel, face, x, y, shadow, color;
};

TEST_F(BevelTest, TextButtonPlacesTextAndShadow) {
  // "OK" measures 16 by 8 pixels. In the box from 100 to 140 and 100 to 120 the middle is (120,
  // 110), so the text starts at (120 - 8, 110 - 4) = (112, 106).
  const TextCase cases[] = {
      {"OK", 100, 100, 140, 120, 0, 0, 7, 112, 106, -1, 15},
      {"OK", 100, 100, 140, 120, 1, 1, 7, 112, 106, 1, 15},
      {"OK", 100, 100, 140, 120, 2, 0, 2, 112, 106, 2, 14},
      {"OK", 100, 100, 140, 120, 3, 0, 1, 112, 106, -1, 15},
      {"OK", 100, 100, 140, 120, 6, 0, 7, 112, 106, -1, 15},
      // 4.5 - 4 is cut to 0: text at the corner, shadow off the screen.
      {"A", 0, 0, 9, 9, 0, 0, 7, 0, 0, -1, 15},
      // -9 + 9.5 - 4 is cut toward zero, to -3.
      {"W", -9, 0, 10, 9, 0, 0, 7, -3, 0, -1, 15},
      // A box that fits the text exactly.
      {"OK", 200, 200, 216, 208, 0, 0, 7, 200, 200, -1, 15},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " " << c.left << " " << c.pressed);
    cleardevice();
    drawtextbutton(c.text, c.left, c.top, c.right, c.bottom, c.pressed);
    const std::vector<uint8_t> drawn = snapshot();
    cleardevice();
    expectedtextbutton(c.text, c.left, c.top, c.right, c.bottom, c.bevel, c.face, c.x, c.y,
                       c.shadow, c.color);
    EXPECT_TRUE(drawn == snapshot());
  }
}

TEST_F(BevelTest, TextButtonOkHasItsWhiteTextAt112And106) {
  drawtextbutton("OK", 100, 100, 140, 120, 0);
  EXPECT_GT(count(112, 106, 127, 113, 15), 0);
  // The areas above and beside the text leave out the outline, whose top and left edges are white
  // too.
  EXPECT_EQ(count(101, 101, 139, 104, 15), 0);
  EXPECT_EQ(count(128, 101, 139, 119, 15), 0);
}

TEST_F(BevelTest, TextThatDoesNotFitDrawsNothing) {
  fillpattern();
  const std::vector<uint8_t> before = snapshot();
  // The size of a box is the difference of its corners: 15 is one less than the 16 the text needs,
  // and below 7 is one less than 8.
  drawtextbutton("OK", 0, 0, 15, 20, 0);
  drawtextbutton("OK", 0, 0, 40, 7, 2);
  EXPECT_TRUE(before == snapshot());
}

TEST_F(BevelTest, NegativeCornersFitTheBoxToTheText) {
  // The box becomes the text plus two pixels each way: right is 10 + 16 + 2 = 28 and bottom 10 + 8
  // + 2 = 20.
  drawtextbutton("OK", 10, 10, -1, -1, 0);
  EXPECT_EQ(getpixel(10, 20), 15);
  EXPECT_EQ(getpixel(28, 10), 8);
  EXPECT_EQ(getpixel(28, 20), 8);
  EXPECT_EQ(getpixel(29, 10), 0);
  EXPECT_EQ(getpixel(10, 21), 0);
}

TEST_F(BevelTest, ImageButtonCopiesOrInvertsThePicture) {
  fillpattern();
  std::vector<unsigned char> picture(imagesize(300, 300, 319, 319));
  getimage(300, 300, 319, 319, picture.data());
  const std::vector<uint8_t> source = snapshot();
  for (const int pressed : {0, 1, 2, 3}) {
    SCOPED_TRACE(pressed);
    drawimagebutton(picture.data(), 100, 100, 121, 121, pressed);
    int wrong = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        const int v = source[(300 + y) * SCREEN_WIDTH + 300 + x];
        // The picture starts one pixel inside the outline. State 2 shows each colour v as 15 - v,
        // so 4 becomes 11; the other states copy it.
        wrong += getpixel(101 + x, 101 + y) != (pressed == 2 ? 15 - v : v) ? 1 : 0;
      }
    }
    EXPECT_EQ(wrong, 0);
    // The corner (left, bottom) follows the left edge and (right, top) the right edge. In state 3
    // both are dark.
    EXPECT_EQ(getpixel(100, 121), pressed == 0 || pressed == 2 ? 15 : 8);
    EXPECT_EQ(getpixel(121, 100), pressed == 1 ? 15 : 8);
  }
}

TEST_F(BevelTest, InverseRectangleTwiceRestoresAndKeepsCorners) {
  fillpattern();
  const std::vector<uint8_t> before = snapshot();
  inverserectangle(10, 20, 50, 40);
  const auto was = [&](int x, int y) { return before[y * SCREEN_WIDTH + x]; };
  // A corner lies on two edges. Inverted once for each, it gets its own colour back.
  for (const auto& [x, y] : {std::pair{10, 20}, {50, 20}, {10, 40}, {50, 40}}) {
    EXPECT_EQ(getpixel(x, y), was(x, y));
  }
  int wrong = 0;
  for (int x = 11; x < 50; ++x) {
    // An edge pixel v becomes 16 - v, with 0 staying 0. Applying this twice returns v, which is
    // why the second call restores the screen.
    wrong += getpixel(x, 20) != (16 - was(x, 20)) % 16 ? 1 : 0;
    wrong += getpixel(x, 40) != (16 - was(x, 40)) % 16 ? 1 : 0;
  }
  for (int y = 21; y < 40; ++y) {
    wrong += getpixel(10, y) != (16 - was(10, y)) % 16 ? 1 : 0;
    wrong += getpixel(50, y) != (16 - was(50, y)) % 16 ? 1 : 0;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(same(before, 11, 21, 49, 39));
  inverserectangle(10, 20, 50, 40);
  EXPECT_TRUE(before == snapshot());
}

TEST_F(BevelTest, InverseRectangleOfOneRowOrOnePixel) {
  fillpattern();
  const std::vector<uint8_t> before = snapshot();
  inverserectangle(100, 50, 110, 50);
  // In a single row the top and bottom edges coincide, so the pixels between the ends are inverted
  // twice and look untouched. The ends also belong to a side edge, which makes three times, and
  // they change. A single pixel lies on all four edges and stays as it was.
  for (int x = 101; x < 110; ++x) EXPECT_EQ(getpixel(x, 50), before[50 * SCREEN_WIDTH + x]);
  EXPECT_EQ(getpixel(100, 50), (16 - before[50 * SCREEN_WIDTH + 100]) % 16);
  EXPECT_EQ(getpixel(110, 50), (16 - before[50 * SCREEN_WIDTH + 110]) % 16);
  inverserectangle(100, 50, 110, 50);
  inverserectangle(200, 60, 200, 60);
  EXPECT_TRUE(before == snapshot());
}

TEST_F(BevelTest, InversionPairsColours) {
  for (int v = 0; v < 16; ++v) putpixel(10 + v, 5, v);
  // The corners at x = 9 and x = 26 keep their colour, so the rectangle reaches one pixel past the
  // sixteen samples on either side.
  inverserectangle(9, 5, 26, 8);
  const int expected[16] = {0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  for (int v = 0; v < 16; ++v) EXPECT_EQ(getpixel(10 + v, 5), expected[v]) << v;
}

}  // namespace
