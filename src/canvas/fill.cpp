#include <algorithm>
#include <cstdint>
#include <cstring>

#include "canvas/canvas.h"
#include "canvas/viewwindow.h"
#include "device/mouse.h"
#include "platform/graphics.h"
#include "platform/pacing.h"
#include "store/buffer.h"

// Flood fills without a stack or a queue: the pixels still to visit carry a
// marker value in the picture's own bytes, and the picture is swept in index
// order again and again until a sweep finds no marker. Marks set to the right
// of and below the pixel being visited are reached later in the same sweep;
// those set by the left and upward runs wait for the next one.
//
// To keep the sweeps cheap, one flag per row tells whether the row may hold a
// marker, and each sweep runs only from the first to the last flagged row.
// Rows without a marker are exactly the ones skipped, and the rest are
// visited in the same order as a sweep over every index, so the picture ends
// exactly as after full sweeps. The flags cost one byte per picture row,
// whatever the size of the region.

namespace {

constexpr uint8_t TO_VISIT = 16;
constexpr uint8_t VISITED = 17;
constexpr uint32_t MAX_ROWS = 65536;  // a Buffer's height is a 16-bit number
constexpr uint32_t NO_ROW = UINT32_MAX;

// The first byte of `value` in [at, end), or nullptr. Marks often follow one
// another, so the byte at hand is looked at before a search.
uint8_t* findmark(uint8_t* at, const uint8_t* end, uint8_t value) {
  if (at == end) return nullptr;
  if (*at == value) return at;
  return static_cast<uint8_t*>(std::memchr(at, value, end - at));
}

// Marks and visits the 4-connected region of `old`-coloured pixels reached
// from index `k`; `visit(row, column)` replaces each marker it is given.
template <typename Visit>
void flood(uint8_t* bytes, uint32_t width, uint32_t height, uint32_t k, uint8_t old, Visit visit) {
  // The first mark goes on the top pixel of the seed's vertical run.
  while (k >= width && bytes[k - width] == old) k -= width;
  bytes[k] = TO_VISIT;

  uint8_t pending[MAX_ROWS];
  std::memset(pending, 0, height);
  uint32_t first = k / width;
  uint32_t last = first;
  pending[first] = 1;

  while (first != NO_ROW) {
    uint32_t nextfirst = NO_ROW;
    uint32_t nextlast = 0;
    const auto nextsweep = [&](uint32_t row) {
      pending[row] = 1;
      nextfirst = std::min(nextfirst, row);
      nextlast = std::max(nextlast, row);
    };
    for (uint32_t r = first; r <= last; r++) {
      if (pending[r] == 0) continue;
      pending[r] = 0;
      uint8_t* row = bytes + static_cast<size_t>(r) * width;
      const uint8_t* const rowend = row + width;
      int visits = 0;
      for (uint8_t* at = row; (at = findmark(at, rowend, TO_VISIT)) != nullptr; at++) {
        const uint32_t c = static_cast<uint32_t>(at - row);
        visit(r, c);
        visits++;
        if (c > 0 && row[c - 1] == old) {
          for (uint32_t j = c; j > 0 && row[j - 1] == old; j--) row[j - 1] = TO_VISIT;
          nextsweep(r);
        }
        if (c + 1 < width && row[c + 1] == old) row[c + 1] = TO_VISIT;
        for (uint32_t up = r; up > 0 && bytes[(up - 1) * width + c] == old; up--) {
          bytes[(up - 1) * width + c] = TO_VISIT;
          nextsweep(up - 1);
        }
        if (r + 1 < height && row[width + c] == old) {
          row[width + c] = TO_VISIT;
          pending[r + 1] = 1;
          last = std::max(last, r + 1);
        }
      }
      drawtick(visits);
    }
    first = nextfirst;
    last = nextlast;
  }
}

// The seed's picture index, or NO_ROW when the pressed point lies beyond the
// picture (the callers press only on picture pixels).
uint32_t seedindex(const Canvas& canvas, unsigned long x, unsigned long y) {
  const uint32_t column = static_cast<uint32_t>(x) - canvas.left + canvas.xbegin;
  const uint32_t row = static_cast<uint32_t>(y) - canvas.top + canvas.ybegin;
  if (column >= canvas.width || row >= canvas.height) return NO_ROW;
  return row * canvas.width + column;
}

}  // namespace

void Canvas::fill(unsigned long x, unsigned long y, int color) {
  hidemouse();
  const uint32_t k = seedindex(*this, x, y);
  uint8_t* bytes = buffer->data();
  if (k == NO_ROW || bytes[k] == static_cast<uint8_t>(color)) {
    showmouse();
    return;
  }
  const ViewWindow view(*this);
  flood(bytes, width, height, k, bytes[k], [&](uint32_t r, uint32_t c) {
    bytes[static_cast<size_t>(r) * width + c] = static_cast<uint8_t>(color);
    if (view.shows(c, r)) putpixel(view.screenx(c), view.screeny(r), color);
  });
  showmouse();
}

// The region is marked completely before any of it is painted, so selection
// pixels that happen to have the old colour are not taken into it again. A
// selection without pixels has no pattern, as for the pattern colour.
void Canvas::patternfill(unsigned long x, unsigned long y, int) {
  if (selection == nullptr || selection->width == 0 || selection->height == 0) return;
  hidemouse();
  const uint32_t k = seedindex(*this, x, y);
  if (k == NO_ROW) {
    showmouse();
    return;
  }
  uint8_t* bytes = buffer->data();
  uint32_t firstrow = height;
  uint32_t lastrow = 0;
  flood(bytes, width, height, k, bytes[k], [&](uint32_t r, uint32_t c) {
    bytes[static_cast<size_t>(r) * width + c] = VISITED;
    firstrow = std::min(firstrow, r);
    lastrow = std::max(lastrow, r);
  });

  const ViewWindow view(*this);
  const uint8_t* tile = selection->data();
  const uint32_t sw = selection->width;
  const uint32_t sh = selection->height;
  for (uint32_t r = firstrow; r <= lastrow; r++) {
    uint8_t* row = bytes + static_cast<size_t>(r) * width;
    const uint8_t* const rowend = row + width;
    const uint8_t* tilerow = tile + static_cast<size_t>(r % sh) * sw;
    for (uint8_t* at = row; (at = findmark(at, rowend, VISITED)) != nullptr; at++) {
      const uint32_t c = static_cast<uint32_t>(at - row);
      *at = tilerow[c % sw];
      if (view.shows(c, r)) putpixel(view.screenx(c), view.screeny(r), *at);
    }
  }
  showmouse();
}
