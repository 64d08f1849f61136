#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/mainloop.h"
#include "app/mainscreen_layout.h"
#include "app/texts.h"
#include "device/mouse.h"
#include "platform/input.h"

// The zoom and the wheel of the main screen. Both only change the view: the
// zoom, the scroll position and the bars that follow it.

namespace {

// The levels are powers of two: 1x is level 0, 32x level 5, and below 1x
// each level halves the zoom, down to the first at which the whole picture
// fits the view.
constexpr int MAX_LEVEL = 5;
// A wheel notch scrolls this share of the view, at least one picture pixel.
constexpr int WHEEL_SHARE = 10;

constexpr int KEY_ZOOM_IN = '+';
constexpr int KEY_ZOOM_IN_TOO = '=';
constexpr int KEY_ZOOM_OUT = '-';
constexpr int KEY_GRID = 'g';
// The whole picture at the largest level at which it fits, and 1x.
constexpr int KEY_FIT = '0';
constexpr int KEY_ONE = '1';

// Whether the view shows the picture's every column and row at `level`.
bool fitsat(const Canvas& c, int level) {
  const auto shown = [level](int pixels) {
    return level >= 0 ? pixels >> level : static_cast<long long>(pixels) << -level;
  };
  return c.width() <= shown(c.right - c.left) && c.height() <= shown(c.bottom - c.top);
}

// The lowest level: 1x, or the first below it at which the whole picture
// fits the view.
int lowestlevel(const Canvas& c) {
  int level = 0;
  while (!fitsat(c, level)) --level;
  return level;
}

// The highest level at which the whole picture fits the view.
int fittinglevel(const Canvas& c) {
  int level = MAX_LEVEL;
  while (!fitsat(c, level)) --level;
  return level;
}

// Picture pixels that `offset` screen pixels of the view stand for at the
// canvas's zoom.
long long picturepixels(const Canvas& c, int offset) {
  return c.perpixel() > 1 ? static_cast<long long>(offset) * c.perpixel() : offset / c.zoom();
}

// The largest scroll position at which the view still ends within the
// picture (or shows all of it), and no further than the bar's range.
long long lastfull(uint32_t size, int shown, int range) {
  return std::max<long long>(0, std::min<long long>(range, static_cast<long long>(size) - shown));
}

// The scroll position that puts picture pixel `pixel` at `offset` screen
// pixels from the view's edge, kept within 0 ... `limit`.
uint32_t anchored(const Canvas& c, long long pixel, int offset, long long limit) {
  return static_cast<uint32_t>(
      std::clamp<long long>(pixel - picturepixels(c, offset), 0, std::max(limit, 0LL)));
}

// The picture pixel under (x, y) stays there when the pointer is over the
// picture; else the one at the view's centre stays at the centre, the view
// going no further than to show the picture's end.
void setlevel(MainScreen& s, int level, int x, int y) {
  Canvas& c = s.canvas;
  level = std::clamp(level, lowestlevel(c), MAX_LEVEL);
  if (level == c.magnify) return;
  const bool atpointer = c.iswithin(x, y) != 0;
  if (!atpointer) {
    x = (c.left + c.right) / 2;
    y = (c.top + c.bottom) / 2;
  }
  const Point p = c.topicture(x, y);
  const long long column = c.column(p.x);
  const long long row = c.row(p.y);
  c.magnify = level;
  c.fitbars = true;
  s.scrollh = makescrollh(c);
  s.scrollv = makescrollv(c);
  const int hlimit = s.scrollh->range;
  const int vlimit = s.scrollv->range;
  c.xbegin =
      anchored(c, column, x - c.left,
               atpointer ? hlimit : lastfull(c.width(), c.pictureextent(c.right - c.left), hlimit));
  c.ybegin = anchored(
      c, row, y - c.top,
      atpointer ? vlimit : lastfull(c.height(), c.pictureextent(c.bottom - c.top), vlimit));
  // The level is shown at once: drawn with the pass's status refresh, it
  // would take the place of the position read-out, which changes too.
  char text[24];
  if (c.perpixel() > 1) {
    std::snprintf(text, sizeof text, "ZOOM 1/%dX", c.perpixel());
  } else {
    std::snprintf(text, sizeof text, "ZOOM %dX", c.zoom());
  }
  s.statusbar.settext(text, FIRST_FIELD);
  s.statusbar.display(FIRST_CHANGED);
  showtitle(s);
  showscrolled(s);
}

// Moves the scroll position `begin` by `notches` tenths of the `shown`
// picture pixels. Forward it stops where the picture's end meets the view's
// (or at the bar's range, if that comes first), but never goes back from a
// place the bar reached beyond it.
bool scroll(uint32_t& begin, long long notches, int shown, uint32_t size, int range) {
  const long long step = std::max(shown / WHEEL_SHARE, 1);
  const long long from = begin;
  long long to = from + notches * step;
  if (notches > 0) {
    to = std::min(to, std::max(from, lastfull(size, shown, range)));
  } else {
    to = std::max(to, 0LL);
  }
  begin = static_cast<uint32_t>(to);
  return to != from;
}

// Below the zoom of the grid the key says what it changed.
void togglegrid(MainScreen& s) {
  Canvas& c = s.canvas;
  c.grid = !c.grid;
  if (c.zoom() < GRID_ZOOM) {
    s.statusbar.settext(c.grid ? GRID_ON_STATUS : GRID_OFF_STATUS, FIRST_FIELD);
    return;
  }
  hidemouse();
  c.display();
  showmouse();
}

}  // namespace

std::string levelname(const Canvas& canvas) {
  if (canvas.perpixel() > 1) return "1/" + std::to_string(canvas.perpixel()) + "x";
  return std::to_string(canvas.zoom()) + "x";
}

void zoomkeys(MainScreen& s, const LoopState& st) {
  Canvas& c = s.canvas;
  if (st.typed == KEY_ZOOM_IN || st.typed == KEY_ZOOM_IN_TOO) {
    setlevel(s, c.magnify + 1, st.mx, st.my);
  } else if (st.typed == KEY_ZOOM_OUT) {
    setlevel(s, c.magnify - 1, st.mx, st.my);
  } else if (st.typed == KEY_FIT) {
    setlevel(s, fittinglevel(c), st.mx, st.my);
  } else if (st.typed == KEY_ONE) {
    setlevel(s, 0, st.mx, st.my);
  } else if (st.typed == KEY_GRID) {
    togglegrid(s);
  }
}

// Away from the user the wheel scrolls up, with Shift to the left; the
// horizontal wheel scrolls to its own side; with Ctrl it zooms in.
void wheelnotches(MainScreen& s, const LoopState& st, const WheelNotches& n) {
  Canvas& c = s.canvas;
  if (n.vertical[WHEEL_CTRL] != 0) {
    setlevel(s, c.magnify + std::clamp(n.vertical[WHEEL_CTRL], -64, 64), st.mx, st.my);
  }
  long long across = -static_cast<long long>(n.vertical[WHEEL_SHIFT]);
  for (const int notches : n.horizontal) across += notches;
  const long long down = -static_cast<long long>(n.vertical[WHEEL_PLAIN]);
  const bool movedacross =
      across != 0 &&
      scroll(c.xbegin, across, c.pictureextent(c.right - c.left), c.width(), s.scrollh->range);
  const bool moveddown = down != 0 && scroll(c.ybegin, down, c.pictureextent(c.bottom - c.top),
                                             c.height(), s.scrollv->range);
  if (!movedacross && !moveddown) return;
  showscrolled(s);
}
