#include <algorithm>
#include <cstdlib>

#include "graphics.h"
#include "pacing.h"
#include "screen.h"

// Bresenham's line in closed form: step i along the major axis puts the minor
// coordinate at round(i * minor / major), so both end points are drawn and a
// line whose ends lie far off screen is walked only over its visible steps.

namespace {

using Wide = __int128;

// The steps i in [0, n] at which start + sign * i lies in [0, limit - 1].
void visiblesteps(long long start, int sign, long long n, int limit, long long& lo, long long& hi) {
  lo = 0;
  hi = n;
  if (sign == 0) {
    if (start < 0 || start >= limit) hi = -1;
    return;
  }
  const long long first = sign > 0 ? -start : start - (limit - 1);
  const long long last = sign > 0 ? limit - 1 - start : start;
  lo = std::max(lo, first);
  hi = std::min(hi, last);
}

}  // namespace

void line(int x1, int y1, int x2, int y2) {
  const long long dx = static_cast<long long>(x2) - x1;
  const long long dy = static_cast<long long>(y2) - y1;
  const bool xmajor = std::llabs(dx) >= std::llabs(dy);
  const long long n = xmajor ? std::llabs(dx) : std::llabs(dy);
  const long long m = xmajor ? std::llabs(dy) : std::llabs(dx);
  const long long majorstart = xmajor ? x1 : y1;
  const long long minorstart = xmajor ? y1 : x1;
  const int majorsign = static_cast<int>(((xmajor ? dx : dy) > 0) - ((xmajor ? dx : dy) < 0));
  const int minorsign = static_cast<int>(((xmajor ? dy : dx) > 0) - ((xmajor ? dy : dx) < 0));
  const int majorlimit = xmajor ? SCREEN_WIDTH : SCREEN_HEIGHT;
  const int minorlimit = xmajor ? SCREEN_HEIGHT : SCREEN_WIDTH;

  long long lo = 0, hi = 0;
  visiblesteps(majorstart, majorsign, n, majorlimit, lo, hi);
  Screen& s = screen();
  const uint8_t color = static_cast<uint8_t>(s.color & 15);
  int drawn = 0;
  for (long long i = lo; i <= hi; ++i) {
    const long long offset =
        n == 0 ? 0 : static_cast<long long>((Wide{2} * i * m + n) / (Wide{2} * n));
    const long long minor = minorstart + minorsign * offset;
    if (minor < 0 || minor >= minorlimit) continue;
    const long long major = majorstart + majorsign * i;
    const long long x = xmajor ? major : minor;
    const long long y = xmajor ? minor : major;
    s.pixels[y][x] = color;
    ++drawn;
  }
  if (drawn > 0) {
    ++s.version;
    drawtick(drawn);
  }
}
