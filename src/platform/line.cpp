#include <algorithm>
#include <cstdlib>
#include <utility>

#include "graphics.h"
#include "pacing.h"
#include "screen.h"

// Bresenham's line in closed form: step i along the major axis puts the minor
// coordinate at round(i * minor / major), so both end points are drawn and a
// line whose ends lie far off screen is walked only over its visible steps.
// The products need more than 64 bits when the ends are far apart.

void line(int x1, int y1, int x2, int y2) {
  const bool xmajor =
      std::llabs(static_cast<long long>(x2) - x1) >= std::llabs(static_cast<long long>(y2) - y1);
  // Walking always from the end with the smaller major coordinate makes a line
  // and the same line drawn backwards cover the same pixels.
  if (xmajor ? x2 < x1 : y2 < y1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const long long majorstart = xmajor ? x1 : y1;
  const long long minorstart = xmajor ? y1 : x1;
  const long long n = (xmajor ? static_cast<long long>(x2) : y2) - majorstart;
  const long long minordelta = (xmajor ? static_cast<long long>(y2) : x2) - minorstart;
  const long long m = std::llabs(minordelta);
  const int minorsign = minordelta < 0 ? -1 : 1;
  const long long majorlimit = xmajor ? SCREEN_WIDTH : SCREEN_HEIGHT;
  const long long minorlimit = xmajor ? SCREEN_HEIGHT : SCREEN_WIDTH;

  const long long first = std::max(0LL, -majorstart);
  const long long last = std::min(n, majorlimit - 1 - majorstart);
  Screen& s = screen();
  const uint8_t color = static_cast<uint8_t>(s.color & 15);
  int drawn = 0;
  for (long long i = first; i <= last; ++i) {
    const long long offset =
        n == 0 ? 0 : static_cast<long long>((__int128{2} * i * m + n) / (__int128{2} * n));
    const long long minor = minorstart + minorsign * offset;
    if (minor < 0 || minor >= minorlimit) continue;
    const long long major = majorstart + i;
    s.pixels[xmajor ? minor : major][xmajor ? major : minor] = color;
    ++drawn;
  }
  if (drawn > 0) {
    ++s.version;
    drawtick(drawn);
  }
}
