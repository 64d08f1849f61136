#include <random>
#include <string>
#include <vector>

#include "canvastest.h"
#include "platform/keyboard.h"
#include "platform/random.h"

// Every tool at every zoom: the same gestures, given in picture positions and
// turned into screen points at each zoom (anywhere in the pixel's block),
// leave the same picture, and the view then shows that picture zoomed.

namespace {

constexpr int ZOOMS[] = {1, 2, 4, 8, 16, 32};

enum Tool {
  PENCIL,
  BRUSH,
  PATTERN_BRUSH,
  RUBBER,
  SPRAY,
  PATTERN_SPRAY,
  LINE,
  RECTANGLE,
  ELLIPSE,
  SPIRAL,
  FILL,
  PATTERN_FILL,
  SELECT,
  PASTE,
  TEXT,
  TOOLS
};

struct Gesture {
  Tool tool;
  int buttons;
  std::vector<Point> path;  // picture positions counted from the view's corner
};

// The region that the view shows at every zoom, 32x included.
constexpr int REACH_X = 16;
constexpr int REACH_Y = 12;

std::vector<Gesture> gestures(unsigned seed, int count) {
  std::mt19937 random(seed);
  std::vector<Gesture> out;
  for (int g = 0; g < count; g++) {
    Gesture gesture{static_cast<Tool>(random() % TOOLS), 1 + static_cast<int>(random() % 2), {}};
    const int points = 1 + static_cast<int>(random() % 5);
    for (int p = 0; p < points; p++) {
      gesture.path.push_back(
          {static_cast<int>(random() % (REACH_X + 1)), static_cast<int>(random() % (REACH_Y + 1))});
    }
    out.push_back(gesture);
  }
  return out;
}

// Each tool's call for a press at (x, y), by the button: colour 1 or 2, the
// pattern or its inverse, copy or cut, normal or inverse paste.
using Call = void (*)(Canvas& c, int x, int y, bool right);
constexpr int COLOR1 = 4;
constexpr int COLOR2 = 10;
int colorof(bool right) {
  return right ? COLOR2 : COLOR1;
}
int patternof(bool right) {
  return right ? -3 : -2;
}
// In the order of Tool.
const Call CALLS[TOOLS] = {
    [](Canvas& c, int x, int y, bool r) { c.draw(x, y, colorof(r)); },
    [](Canvas& c, int x, int y, bool r) { c.paint(x, y, colorof(r)); },
    [](Canvas& c, int x, int y, bool r) { c.paint(x, y, patternof(r)); },
    [](Canvas& c, int x, int y, bool) { c.rub(x, y); },
    [](Canvas& c, int x, int y, bool r) { c.spray(x, y, colorof(r)); },
    [](Canvas& c, int x, int y, bool r) { c.spray(x, y, patternof(r)); },
    [](Canvas& c, int x, int y, bool r) { c.drawline(x, y, colorof(r)); },
    [](Canvas& c, int x, int y, bool r) { c.drawrectangle(x, y, colorof(r)); },
    [](Canvas& c, int x, int y, bool r) { c.drawellipse(x, y, colorof(r)); },
    [](Canvas& c, int x, int y, bool r) { c.drawspiral(x, y, colorof(r)); },
    [](Canvas& c, int x, int y, bool r) { c.fill(x, y, colorof(r)); },
    [](Canvas& c, int x, int y, bool r) { c.patternfill(x, y, colorof(r)); },
    [](Canvas& c, int x, int y, bool r) { c.getselection(x, y, r ? 1 : 0); },
    [](Canvas& c, int x, int y, bool r) { c.putselection(x, y, r ? 1 : 0); },
    [](Canvas& c, int x, int y, bool r) { c.writetext(x, y, colorof(r)); },
};

}  // namespace

class ZoomPropertyTest : public CanvasTest {
 protected:
  // The screen point of a position in the view at the canvas's zoom, moved
  // by `k` within the pixel's block.
  Point onscreen(Point p, int k) const {
    const Point at = canvas->toscreen(canvas->left + p.x, canvas->top + p.y);
    const int m = canvas->zoom();
    return {at.x + k % m, at.y + (k / 3) % m};
  }

  void perform(const Gesture& g, bool withtext) {
    const Point start = onscreen(g.path[0], static_cast<int>(g.path.size()));
    const bool right = g.buttons == 2;
    if (g.tool == TEXT) {
      // The text takes 8 rows of the view below its point and a row of room
      // zoomed in (10 at 1x), and its characters 8 columns each: room that
      // 16x has near the view's corner and 32x not for every such point.
      if (!withtext) return;
      const Point at = onscreen({g.path[0].x % 9, g.path[0].y % 7}, 1);
      backend.type(right ? "Zp" : "A").key(KEY_ENTER);
      CALLS[TEXT](*canvas, at.x, at.y, right);
      return;
    }
    holdat(start.x, start.y, g.buttons);
    for (size_t i = 1; i < g.path.size(); i++) {
      const Point at = onscreen(g.path[i], static_cast<int>(i) * 5);
      backend.move(at.x, at.y);
    }
    // A readout shown for the position of the release waits for the pointer
    // to move on twice.
    backend.release().move(0, 0).move(1, 1);
    CALLS[g.tool](*canvas, start.x, start.y, right);
    int x = 0, y = 0, b = 0;
    while (!backend.finished()) mouse_status(&x, &y, &b);
  }

  // The picture after the gestures at zoom `m`, with the view checked
  // against it: each shown pixel's block, less the grid, in its colour.
  std::vector<uint8_t> paint(unsigned seed, int m, bool withtext) {
    canvas = makecanvas(64, 48);
    randompicture(*canvas, seed, 3);
    canvas->xbegin = 3;
    canvas->ybegin = 2;
    canvas->magnify = level(m);
    canvas->display();
    resetrandom();
    for (const Gesture& g : gestures(seed, 14)) perform(g, withtext);
    canvas->display();
    const int inner = canvas->gridshown() ? m - 1 : m;
    for (int r = 0; r <= REACH_Y; r++) {
      for (int c = 0; c <= REACH_X; c++) {
        const uint8_t want = pixel(*canvas, canvas->xbegin + c, canvas->ybegin + r);
        const Point at = canvas->toscreen(canvas->left + c, canvas->top + r);
        for (int i = 0; i < inner; i++) {
          for (int j = 0; j < inner; j++) {
            if (getpixel(at.x + j, at.y + i) != want) {
              ADD_FAILURE() << "zoom " << m << ": the view differs at pixel " << c << "," << r;
              return picture(*canvas);
            }
          }
        }
      }
    }
    return picture(*canvas);
  }
};

TEST_F(ZoomPropertyTest, SeededGesturesLeaveTheSamePictureAtEveryZoom) {
  for (unsigned seed = 1; seed <= 12; seed++) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::vector<uint8_t> at1x = paint(seed, 1, true);
    for (const int m : ZOOMS) {
      if (m == 1 || m == 32) continue;
      EXPECT_EQ(paint(seed, m, true), at1x) << "zoom " << m;
    }
    EXPECT_EQ(paint(seed, 32, false), paint(seed, 1, false)) << "zoom 32";
  }
}
