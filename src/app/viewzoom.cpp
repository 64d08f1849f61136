#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "app/mainloop.h"
#include "app/mainscreen_layout.h"
#include "device/mouse.h"
#include "platform/input.h"

// The zoom and the wheel of the main screen. Both only change the view: the
// zoom, the scroll position and the bars that follow it.

namespace {

constexpr int MIN_ZOOM = 1;
constexpr int MAX_ZOOM = 32;
// A wheel notch scrolls this share of the view, at least one picture pixel.
constexpr int WHEEL_SHARE = 10;

constexpr int KEY_ZOOM_IN = '+';
constexpr int KEY_ZOOM_IN_TOO = '=';
constexpr int KEY_ZOOM_OUT = '-';
constexpr int KEY_GRID = 'g';

// The scroll position that puts picture pixel `pixel` at `offset` screen
// pixels from the view's edge at zoom `m`, kept within 0 ... `limit`.
uint32_t anchored(long long pixel, int offset, int m, long long limit) {
  return static_cast<uint32_t>(std::clamp<long long>(pixel - offset / m, 0, std::max(limit, 0LL)));
}

// The largest scroll position at which the view still ends within the
// picture (or shows all of it), and no further than the bar's range.
long long lastfull(uint32_t size, int shown, int range) {
  return std::max<long long>(0, std::min<long long>(range, static_cast<long long>(size) - shown));
}

// The picture pixel under (x, y) stays there when the pointer is over the
// picture; else the one at the view's centre stays at the centre, the view
// going no further than to show the picture's end.
void setzoom(MainScreen& s, int m, int x, int y) {
  Canvas& c = s.canvas;
  if (m == c.zoom()) return;
  const bool atpointer = c.iswithin(x, y) != 0;
  if (!atpointer) {
    x = (c.left + c.right) / 2;
    y = (c.top + c.bottom) / 2;
  }
  const Point p = c.topicture(x, y);
  const long long column = c.column(p.x);
  const long long row = c.row(p.y);
  c.magnify = m;
  s.scrollh = makescrollh(c);
  s.scrollv = makescrollv(c);
  const int hlimit = s.scrollh->range;
  const int vlimit = s.scrollv->range;
  c.xbegin = anchored(column, x - c.left, m,
                      atpointer ? hlimit : lastfull(c.width, (c.right - c.left) / m, hlimit));
  c.ybegin = anchored(row, y - c.top, m,
                      atpointer ? vlimit : lastfull(c.height, (c.bottom - c.top) / m, vlimit));
  // The level is shown at once: drawn with the pass's status refresh, it
  // would take the place of the position read-out, which changes too.
  char text[16];
  std::snprintf(text, sizeof text, "ZOOM %dX", m);
  s.statusbar.settext(text, 0);
  s.statusbar.display(1);
  showscrolled(s);
}

// Doubles the zoom `steps` times (halves it for negative steps), within the
// levels there are.
int zoomedby(int m, int steps) {
  for (; steps > 0 && m < MAX_ZOOM; --steps) m *= 2;
  for (; steps < 0 && m > MIN_ZOOM; ++steps) m /= 2;
  return m;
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

}  // namespace

void zoomkeys(MainScreen& s, const LoopState& st) {
  Canvas& c = s.canvas;
  if (st.typed == KEY_ZOOM_IN || st.typed == KEY_ZOOM_IN_TOO) {
    setzoom(s, zoomedby(c.zoom(), 1), st.mx, st.my);
  } else if (st.typed == KEY_ZOOM_OUT) {
    setzoom(s, zoomedby(c.zoom(), -1), st.mx, st.my);
  } else if (st.typed == KEY_GRID) {
    c.grid = !c.grid;
    if (c.zoom() < GRID_ZOOM) return;
    hidemouse();
    c.display();
    showmouse();
  }
}

// Away from the user the wheel scrolls up, with Shift to the left; the
// horizontal wheel scrolls to its own side; with Ctrl it zooms in.
void wheelnotches(MainScreen& s, const LoopState& st, const WheelNotches& n) {
  Canvas& c = s.canvas;
  if (n.vertical[WHEEL_CTRL] != 0) {
    setzoom(s, zoomedby(c.zoom(), n.vertical[WHEEL_CTRL]), st.mx, st.my);
  }
  long long across = -static_cast<long long>(n.vertical[WHEEL_SHIFT]);
  for (const int notches : n.horizontal) across += notches;
  const long long down = -static_cast<long long>(n.vertical[WHEEL_PLAIN]);
  const int m = c.zoom();
  const bool movedacross =
      across != 0 && scroll(c.xbegin, across, (c.right - c.left) / m, c.width, s.scrollh->range);
  const bool moveddown =
      down != 0 && scroll(c.ybegin, down, (c.bottom - c.top) / m, c.height, s.scrollv->range);
  if (!movedacross && !moveddown) return;
  showscrolled(s);
}
