/*
 * Tests of the lines, ellipses and spirals a canvas draws, judged by the picture pixels that end
 * up different from white and by snapshots of the screen. Figures take screen coordinates, and the
 * helpers translate between these and picture pixels. The invert colour shows how often a pixel
 * was plotted: after an even number of plots it has its old colour again, which a solid colour
 * would hide. Tests that compare with white need a new canvas for each drawing, since every figure
 * stays in the picture.
 */
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "canvastest.h"

// The raster primitives: which pixels each figure plots, and that drawing a
// figure twice with the invert colour restores screen and picture exactly.

namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr int WHITE = 15;
constexpr int RED = 4;
// Not a palette index: a pixel drawn with it takes its inverse, so a second plot brings the first
// colour back.
constexpr int INVERT = -1;

// The picture pixels (column, row) whose colour differs from white.
Pixels changed(Canvas& c) {
  // Empty if nothing was plotted on a white picture; pixels drawn in white do not show either.
  Pixels out;
  for (uint32_t row = 0; row < c.height(); row++) {
    for (uint32_t col = 0; col < c.width(); col++) {
      if (c.buffer()->data()[row * c.width() + col] != WHITE) out.insert({col, row});
    }
  }
  return out;
}

// Both end rows are included, and row0 must not exceed row1, or the set is empty: rows 56 to 64
// give nine pixels.
Pixels columnrun(int col, int row0, int row1) {
  Pixels out;
  for (int row = row0; row <= row1; row++) out.insert({col, row});
  return out;
}

// The ends are offsets into the view, the expected pixels are picture columns and rows; the two
// agree while the view is not scrolled.
struct LineCase {
  const char* name;
  int x0, y0, x1, y1;
  Pixels expected;
};

}  // namespace

// The conversions read the position of the current canvas, so a test that replaces it must do so
// before converting points.
class RasterTest : public CanvasTest {
 protected:
  // Screen points for view offsets of the canvas.
  int sx(int vx) const { return canvas->left + vx; }
  int sy(int vy) const { return canvas->top + vy; }

  void drawline(const LineCase& l, int color) {
    canvas->line(sx(l.x0), sy(l.y0), sx(l.x1), sy(l.y1), color);
  }
};

TEST_F(RasterTest, LinesPlotEachOfTheirPixelsOnceInEitherDirection) {
  // In the shallow case the row reaches 1 only at the last column: at column 2 it is 2/3, which is
  // cut to 0 and not rounded to 1. The steep case is the same with the axes exchanged.
  const std::vector<LineCase> cases = {
      {"one pixel", 10, 10, 10, 10, {{10, 10}}},
      {"vertical run", 10, 10, 10, 5, columnrun(10, 5, 10)},
      {"shallow", 0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
      {"steep", 0, 0, 1, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
      {"diagonal", 2, 2, 5, 5, {{2, 2}, {3, 3}, {4, 4}, {5, 5}}},
  };
  for (const LineCase& l : cases) {
    SCOPED_TRACE(l.name);
    // The ends are swapped but the expected set is not: the pixels must not depend on the end a
    // line starts from.
    const LineCase reversed{l.name, l.x1, l.y1, l.x0, l.y0, l.expected};
    for (const LineCase& drawn : {l, reversed}) {
      canvas = makecanvas(400, 400);
      drawline(drawn, RED);
      EXPECT_EQ(changed(*canvas), l.expected);
      // An inverted pixel plotted twice would be white again.
      canvas = makecanvas(400, 400);
      drawline(drawn, INVERT);
      EXPECT_EQ(changed(*canvas), l.expected);
    }
  }
}

TEST_F(RasterTest, LinesPaintTheScreenAsTheyPaintThePicture) {
  canvas->display();
  canvas->line(100, 100, 200, 150, RED);
  canvas->line(300, 30, 250, 200, RED);
  // This snapshot holds what line() itself put on the screen; the one after display() holds what
  // the picture gives.
  const auto drawn = snapshot();
  canvas->display();
  EXPECT_EQ(drawn, snapshot());
}

TEST_F(RasterTest, DegenerateEllipses) {
  struct Case {
    const char* name;
    double a, b;
    Pixels solid;
    Pixels inverted;  // pixels plotted an odd number of times
  };
  const int cx = 50;
  const int cy = 60;
  // With b = 0 only the centre is left, however large a is, while a = 0 leaves the whole vertical
  // axis, rows 56 to 64. The inverted sets are empty because each of these pixels is plotted an
  // even number of times.
  const std::vector<Case> cases = {
      {"a = b = 0", 0, 0, {{cx, cy}}, {}},
      {"b = 0", 7, 0, {{cx, cy}}, {}},
      {"a = 0, b = 4", 0, 4, columnrun(cx, cy - 4, cy + 4), {}},
  };
  for (const Case& e : cases) {
    SCOPED_TRACE(e.name);
    canvas = makecanvas(400, 400);
    canvas->ellipse(sx(cx), sy(cy), e.a, e.b, RED);
    EXPECT_EQ(changed(*canvas), e.solid);
    canvas = makecanvas(400, 400);
    canvas->ellipse(sx(cx), sy(cy), e.a, e.b, INVERT);
    EXPECT_EQ(changed(*canvas), e.inverted);
  }
}

TEST_F(RasterTest, EllipseSpansItsAxesAndIsSymmetric) {
  const int cx = 50;
  const int cy = 60;
  canvas->ellipse(sx(cx), sy(cy), 5, 3, RED);
  const Pixels p = changed(*canvas);
  // Starting values outside any result, so that an ellipse that draws nothing fails the checks
  // below.
  int minx = 1000, maxx = -1, miny = 1000, maxy = -1;
  for (const auto& [x, y] : p) {
    minx = std::min(minx, x);
    maxx = std::max(maxx, x);
    miny = std::min(miny, y);
    maxy = std::max(maxy, y);
    // Mirrored about the centre, column 45 must have its partner at 2 * 50 - 45 = 55.
    EXPECT_TRUE(p.count({2 * cx - x, y}) == 1 && p.count({x, 2 * cy - y}) == 1);
  }
  EXPECT_EQ(minx, cx - 5);
  EXPECT_EQ(maxx, cx + 5);
  EXPECT_EQ(miny, cy - 3);
  EXPECT_EQ(maxy, cy + 3);
  for (const auto& end : Pixels{{cx - 5, cy}, {cx + 5, cy}, {cx, cy - 3}, {cx, cy + 3}}) {
    EXPECT_EQ(p.count(end), 1U);
  }
  // Only the outline is drawn, not the inside.
  EXPECT_EQ(p.count({cx, cy}), 0U);
}

// The spiral's corner points: `count` of them after the centre, the angle and
// the radius growing by their steps in single precision.
std::vector<std::pair<int, int>> spiralcorners(int xc, int yc, int maxr, float twist, int count) {
  std::vector<std::pair<int, int>> out{{xc, yc}};
  float theta = 0;
  float radius = 0;
  // For radius 100 and twist 1.5 this is about 0.047 radians a corner, so a thousand corners make
  // 7.5 turns.
  const float step = twist * 3.14159f / static_cast<float>(maxr);
  for (int k = 0; k < count; k++) {
    // The first corner has radius 0 and so repeats the centre: the first segment is a single
    // point.
    out.push_back({static_cast<int>(radius * std::cos(double{theta}) + xc),
                   static_cast<int>(radius * std::sin(double{theta}) + yc)});
    theta += step;
    radius += 0.1f;
  }
  return out;
}

// Drawn with the invert colour, every segment toggles at least one pixel, so
// one segment more or less would show.
TEST_F(RasterTest, SpiralDrawsOneSegmentPerTenthOfItsRadius) {
  struct Case {
    int radius;
    int segments;
  };
  // Adding 0.1f a thousand times stays just short of 100, so one more segment fits and there are
  // 1001; twenty additions reach 2, so there are 20.
  for (const Case s : {Case{100, 1001}, Case{2, 20}}) {
    SCOPED_TRACE(s.radius);
    const int xc = 250;
    const int yc = 200;
    canvas = makecanvas(400, 400);
    canvas->spiral(xc, yc, s.radius, 1.5f, INVERT);
    const Pixels drawn = changed(*canvas);
    for (int count : {s.segments - 1, s.segments, s.segments + 1}) {
      auto reference = makecanvas(400, 400);
      const auto corners = spiralcorners(xc, yc, s.radius, 1.5f, count);
      for (size_t k = 1; k < corners.size(); k++) {
        reference->line(corners[k - 1].first, corners[k - 1].second, corners[k].first,
                        corners[k].second, INVERT);
      }
      EXPECT_EQ(changed(*reference) == drawn, count == s.segments) << count << " segments";
    }
  }
}

TEST_F(RasterTest, SpiralStaysJustInsideItsRadius) {
  const int xc = 250;
  const int yc = 200;
  canvas->spiral(xc, yc, 100, 1.5f, RED);
  int minx = 1000, maxx = -1, miny = 1000, maxy = -1;
  for (const auto& [x, y] : changed(*canvas)) {
    // Back from picture columns to screen columns, as the centre is given on the screen.
    minx = std::min(minx, x + LEFT);
    maxx = std::max(maxx, x + LEFT);
    miny = std::min(miny, y + TOP);
    maxy = std::max(maxy, y + TOP);
  }
  // 7.5 turns end on the left of the centre at a radius just below 100,
  // which the truncation toward zero takes to the column 100 pixels left.
  EXPECT_EQ(minx, xc - 100);
  // The spiral last points right half a turn before its end, at a radius of about 93.
  EXPECT_LT(maxx, xc + 100);
  EXPECT_GT(miny, yc - 100);
  EXPECT_LT(maxy, yc + 100);
}

TEST_F(RasterTest, InvertedFiguresDrawnTwiceRestoreScreenAndPicture) {
  struct Figure {
    const char* name;
    void (*draw)(Canvas&);
  };
  const std::vector<Figure> figures = {
      {"line leaving the view", [](Canvas& c) { c.line(60, 30, 700, 500, INVERT); }},
      {"steep line", [](Canvas& c) { c.line(300, 20, 310, 470, INVERT); }},
      {"ellipse across the edge", [](Canvas& c) { c.ellipse(600, 400, 80, 60, INVERT); }},
      {"spiral", [](Canvas& c) { c.spiral(300, 200, 150, 2.5f, INVERT); }},
  };
  for (const Figure& f : figures) {
    SCOPED_TRACE(f.name);
    canvas = makecanvas(800, 600);
    randompicture(*canvas, 7);
    // With a scrolled view, screen and picture positions differ by more than the view's corner.
    canvas->xbegin = 30;
    canvas->ybegin = 20;
    canvas->display();
    const auto screen0 = snapshot();
    const auto picture0 = picture(*canvas);
    f.draw(*canvas);
    // Without this check a figure that draws nothing would pass.
    EXPECT_NE(snapshot(), screen0);
    f.draw(*canvas);
    EXPECT_EQ(snapshot(), screen0);
    EXPECT_EQ(picture(*canvas), picture0);
  }
}
