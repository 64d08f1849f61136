/*
 * Draws with each primitive and reads the pixels back, as strings of digits for small regions and
 * as colour counts for the whole screen. The fixture uses colour 1 for outlines and 2 for fills on
 * a blank screen, so the digits tell which part of a shape set a pixel. Besides the shapes, the
 * tests hold the drawing code to clipping at extreme coordinates and to the screen's version
 * number, which must grow with changes and stay put without them. Save areas are checked by
 * copying a small sample away and putting it back elsewhere.
 */
#include "platform/graphics.h"

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "support/testsupport.h"

namespace {

// The pixels of a small screen region as hexadecimal digits, rows joined by '|'.
std::string region(int left, int top, int width, int height) {
  std::string out;
  for (int y = top; y < top + height; ++y) {
    if (y > top) out += '|';
    // The colour is used as an index, so it must be 0 to 15; positions off the screen read as 0.
    for (int x = left; x < left + width; ++x) out += "0123456789ABCDEF"[getpixel(x, y)];
  }
  return out;
}

// Looks at the whole screen, so a stray pixel far from the expected shape is noticed too.
int countcolor(int color) {
  int count = 0;
  for (const auto& row : screen().pixels) {
    for (const uint8_t v : row) count += v == color;
  }
  return count;
}

class Graphics : public ::testing::Test {
 protected:
  void SetUp() override {
    startplatform(&backend);
    setcolor(1);
    setfillstyle(1, 2);
  }
  HeadlessBackend backend;
};

// The expected string has one group of width digits for each of the height rows of the region at
// (left, top).
struct Drawing {
  const char* name;
  std::function<void()> draw;
  int left, top, width, height;
  const char* expected;
};

TEST_F(Graphics, DrawsExactPixels) {
  // Both corners belong to a shape: bar(1, 1, 3, 2) fills columns 1 to 3 of rows 1 and 2. Most
  // regions are a pixel wider than the shape, so drawing too far shows as well as drawing too
  // little.
  const std::vector<Drawing> cases = {
      {"bar inclusive, no outline", [] { bar(1, 1, 3, 2); }, 0, 0, 5, 4, "00000|02220|02220|00000"},
      {"bar corners swapped", [] { bar(3, 2, 1, 1); }, 0, 0, 5, 4, "00000|02220|02220|00000"},
      {"bar of one pixel", [] { bar(2, 2, 2, 2); }, 1, 1, 3, 3, "000|020|000"},
      {"bar clipped at the corner", [] { bar(-50, -50, 1, 0); }, 0, 0, 3, 2, "220|000"},
      {"bar clipped far off screen", [] { bar(INT_MIN, 478, INT_MAX, INT_MAX); }, 637, 477, 3, 3,
       "000|222|222"},
      {"rectangle", [] { rectangle(1, 1, 4, 3); }, 0, 0, 6, 5,
       "000000|011110|010010|011110|000000"},
      {"rectangle corners swapped", [] { rectangle(4, 3, 1, 1); }, 0, 0, 6, 5,
       "000000|011110|010010|011110|000000"},
      {"rectangle of one pixel", [] { rectangle(1, 1, 1, 1); }, 0, 0, 3, 3, "000|010|000"},
      {"rectangle partly off screen", [] { rectangle(-5, -5, 2, 2); }, 0, 0, 4, 4,
       "0010|0010|1110|0000"},
      {"line with both ends", [] { line(0, 0, 4, 2); }, 0, 0, 5, 3, "10000|01100|00011"},
      {"line drawn backwards", [] { line(4, 2, 0, 0); }, 0, 0, 5, 3, "10000|01100|00011"},
      {"steep line", [] { line(1, 0, 0, 3); }, 0, 0, 2, 4, "01|01|10|10"},
      {"line of one point", [] { line(2, 1, 2, 1); }, 1, 0, 3, 3, "000|010|000"},
      {"line clipped", [] { line(-2, -2, 2, 2); }, 0, 0, 3, 3, "100|010|001"},
      {"putpixel wraps to the low four bits",
       [] {
         putpixel(0, 0, 16 - 0);
         // 19 is 16 + 3, so 3 is left, and the -1 below has all four low bits set and gives 15.
         putpixel(1, 0, 16 + 3);
         putpixel(2, 0, -1);
       },
       0, 0, 3, 1, "03F"},
      {"drawing colour wraps",
       [] {
         // 20 is 16 + 4, so the line comes out in colour 4.
         setcolor(20);
         line(0, 0, 1, 0);
       },
       0, 0, 2, 1, "44"},
      {"ellipse of radius 0 is one outline pixel", [] { fillellipse(1, 1, 0, 0); }, 0, 0, 3, 3,
       "000|010|000"},
      {"ellipse outline and fill", [] { fillellipse(2, 2, 2, 2); }, 0, 0, 5, 5,
       "00100|01210|12221|01210|00100"},
      {"flat ellipse", [] { fillellipse(3, 1, 3, 1); }, 0, 0, 7, 3, "0001000|1112111|0001000"},
      {"ellipse clipped at the corner", [] { fillellipse(0, 0, 2, 2); }, 0, 0, 3, 3, "221|210|100"},
  };
  for (const Drawing& c : cases) {
    // Each case needs a blank screen, and since the restart also resets the colours, they are set
    // again.
    startplatform(&backend);
    setcolor(1);
    setfillstyle(1, 2);
    c.draw();
    EXPECT_EQ(region(c.left, c.top, c.width, c.height), c.expected) << c.name;
  }
}

TEST_F(Graphics, OffScreenDrawingChangesNothing) {
  // Some of these only just miss: the line from (-10, 5) to (5, -10) passes the corner outside
  // though its bounding box overlaps the screen, and the last ellipse ends at x = -1.
  const std::vector<std::function<void()>> draws = {
      [] { putpixel(-1, 0, 5); },
      [] { putpixel(SCREEN_WIDTH, 0, 5); },
      [] { putpixel(0, SCREEN_HEIGHT, 5); },
      [] { bar(INT_MIN, INT_MIN, -1, INT_MAX); },
      [] { rectangle(SCREEN_WIDTH, 0, INT_MAX, INT_MAX); },
      [] { line(INT_MIN, -1, INT_MAX, -1); },
      [] { line(-10, 5, 5, -10); },
      [] { fillellipse(INT_MAX, INT_MAX, 5, 5); },
      [] { fillellipse(-100, 240, 99, 99); },
  };
  for (size_t i = 0; i < draws.size(); ++i) {
    // An unchanged version lets the display skip a frame, so drawing that hits nothing must not
    // raise it.
    const uint64_t version = screen().version;
    draws[i]();
    EXPECT_EQ(countcolor(0), SCREEN_WIDTH * SCREEN_HEIGHT) << "case " << i;
    EXPECT_EQ(screen().version, version) << "case " << i;
  }
  EXPECT_EQ(getpixel(-1, 0), 0);
  EXPECT_EQ(getpixel(0, SCREEN_HEIGHT), 0);
}

TEST_F(Graphics, LongLinesAreClippedExactly) {
  // The distance between the ends does not fit in an int, yet the row must be filled from edge to
  // edge.
  line(INT_MIN, 240, INT_MAX, 240);
  EXPECT_EQ(countcolor(1), SCREEN_WIDTH);
  // Empties the screen for the next count but keeps the drawing colour.
  cleardevice();
  line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(countcolor(1), SCREEN_HEIGHT);
  // Clipping must not shift the slope: the diagonal enters at (0, 0) and leaves at the bottom
  // after 480 pixels, each with x equal to y.
  for (int i = 0; i < SCREEN_HEIGHT; ++i) EXPECT_EQ(getpixel(i, i), 1);
}

TEST_F(Graphics, HugeEllipseCoversTheScreenWithItsFill) {
  // The outline lies far outside, so only fill is visible; the square of this radius,
  // 10,000,000,000, is beyond a 32-bit int.
  fillellipse(320, 240, 100000, 100000);
  EXPECT_EQ(countcolor(2), SCREEN_WIDTH * SCREEN_HEIGHT);
}

TEST_F(Graphics, EveryChangeOfPixelsIsCounted) {
  uint64_t version = screen().version;
  for (const auto& draw : std::vector<std::function<void()>>{
           [] { putpixel(1, 1, 3); }, [] { bar(0, 0, 1, 1); }, [] { line(0, 0, 5, 5); },
           [] { rectangle(0, 0, 5, 5); }, [] { fillellipse(9, 9, 3, 3); }, [] { cleardevice(); }}) {
    draw();
    // Only growth is asked for, so one drawing may raise the version by more than one.
    EXPECT_GT(screen().version, version);
    version = screen().version;
  }
}

TEST_F(Graphics, ClearAndInitialState) {
  bar(0, 0, 639, 479);
  // Differs from the starting colour 15, so the test can tell that clearing keeps it and initgraph
  // resets it.
  setcolor(7);
  cleardevice();
  EXPECT_EQ(countcolor(0), SCREEN_WIDTH * SCREEN_HEIGHT);
  EXPECT_EQ(getcolor(), 7);
  int driver = 9, mode = 2;
  initgraph(&driver, &mode, "pxrbmp");
  EXPECT_EQ(getcolor(), 15);
  EXPECT_EQ(screen().fillcolor, 15);
}

// A 3 x 2 picture of distinct colours at (left, top).
void drawsample(int left, int top) {
  for (int y = 0; y < 2; ++y) {
    // Gives the rows 123 and 456; no pixel is 0, so a lost one stands out from the background.
    for (int x = 0; x < 3; ++x) putpixel(left + x, top + y, 1 + x + 3 * y);
  }
}

// Both calls must get the same rectangle, because getimage writes into a buffer that imagesize has
// measured.
std::vector<uint8_t> save(int left, int top, int right, int bottom) {
  std::vector<uint8_t> area(imagesize(left, top, right, bottom));
  getimage(left, top, right, bottom, area.data());
  return area;
}

TEST_F(Graphics, SaveAreasRoundTrip) {
  drawsample(10, 20);
  const std::vector<uint8_t> area = save(10, 20, 12, 21);
  cleardevice();
  putimage(100, 50, area.data(), COPY_PUT);
  EXPECT_EQ(region(99, 49, 5, 4), "00000|01230|04560|00000");
  putimage(200, 50, area.data(), NOT_PUT);
  // NOT_PUT inverts the four bits of each colour, so 1 becomes 14 (E) and 6 becomes 9.
  EXPECT_EQ(region(200, 50, 3, 2), "EDC|BA9");
  EXPECT_EQ(imagesize(0, 0, 9, 9), imagesize(9, 9, 0, 0));
  EXPECT_LT(imagesize(0, 0, 0, 0), imagesize(0, 0, 1, 0));
}

TEST_F(Graphics, PutImageClipsAtTheEdges) {
  drawsample(0, 0);
  const std::vector<uint8_t> area = save(0, 0, 2, 1);
  // Only the first two pixels of the top row fit into the corner.
  putimage(SCREEN_WIDTH - 2, SCREEN_HEIGHT - 1, area.data(), COPY_PUT);
  EXPECT_EQ(region(SCREEN_WIDTH - 2, SCREEN_HEIGHT - 1, 2, 1), "12");
  cleardevice();
  // The first row and column fall off the screen, which leaves 5 and 6 of the second row.
  putimage(-1, -1, area.data(), COPY_PUT);
  EXPECT_EQ(region(0, 0, 3, 2), "560|000");
  const uint64_t version = screen().version;
  // Adding the picture's width or height to INT_MAX would overflow, so the clipping has to cope
  // with positions at both limits.
  putimage(INT_MIN, INT_MAX, area.data(), COPY_PUT);
  putimage(INT_MAX, 0, area.data(), NOT_PUT);
  EXPECT_EQ(screen().version, version);
}

TEST_F(Graphics, SaveAreaOfARectanglePartlyOffScreen) {
  drawsample(0, 0);
  const std::vector<uint8_t> area = save(-1, -1, 1, 0);
  // Of the 3 x 2 rectangle only (0, 0) and (1, 0) are on the screen, and only those two are
  // stored. They keep their offset, so putting the area at (10, 10) draws them at (11, 11) and
  // (12, 11).
  EXPECT_EQ(area.size(), imagesize(0, 0, 1, 0));
  putimage(10, 10, area.data(), COPY_PUT);
  EXPECT_EQ(region(10, 10, 3, 2), "000|012");
  const std::vector<uint8_t> outside = save(INT_MIN, INT_MIN, -1, -1);
  // With nothing on the screen the area holds no pixels, one byte less than for a single pixel,
  // and putting it back must leave the sample as it was.
  EXPECT_EQ(outside.size(), imagesize(5, 5, 5, 5) - 1);
  putimage(0, 0, outside.data(), COPY_PUT);
  EXPECT_EQ(region(0, 0, 3, 1), "123");
}

}  // namespace
