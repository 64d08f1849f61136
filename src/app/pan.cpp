#include <algorithm>
#include <cstdint>

#include "app/mainloop.h"
#include "app/mainscreen_layout.h"
#include "device/mouse.h"
#include "platform/input.h"

// Panning: once the zoom has been changed, dragging with the middle button,
// or with the left one while the space bar is held, moves the picture under
// the pointer at every zoom, 1x included, without painting. Until then both
// go to the tool as they always have. The view goes as far as the scroll
// bars do.

namespace {

// The scroll position that puts picture pixel `pixel` at `offset` screen
// pixels from the view's edge, within 0 ... `range`.
uint32_t heldat(const Canvas& c, long long pixel, int offset, int range) {
  const long long shown =
      c.perpixel() > 1 ? static_cast<long long>(offset) * c.perpixel() : offset / c.zoom();
  return static_cast<uint32_t>(std::clamp<long long>(pixel - shown, 0, std::max(range, 0)));
}

}  // namespace

bool pans(const MainScreen& s, const LoopState& st) {
  return s.canvas.fitbars && ((st.mb & 4) != 0 || (st.mb == 1 && spaceheld()));
}

void pan(MainScreen& s, LoopState& st) {
  Canvas& c = s.canvas;
  // The picture pixel pressed on, and where in its block.
  const Point p = c.topicture(st.mx, st.my);
  const long long column = c.column(p.x);
  const long long row = c.row(p.y);
  const Point block = c.toscreen(p.x, p.y);
  const int dx = st.mx - block.x;
  const int dy = st.my - block.y;
  int x = st.mx;
  int y = st.my;
  int b = st.mb;
  while (b != 0) {
    mouse_status(&x, &y, &b);
    const uint32_t xbegin = heldat(c, column, x - dx - c.left, s.scrollh->range);
    const uint32_t ybegin = heldat(c, row, y - dy - c.top, s.scrollv->range);
    if (xbegin == c.xbegin && ybegin == c.ybegin) continue;
    c.xbegin = xbegin;
    c.ybegin = ybegin;
    showscrolled(s);
  }
  // The loop saw the release: the next pass must not take the press again.
  st.mx = x;
  st.my = y;
  st.mb = 0;
}
