#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "graphics.h"
#include "pacing.h"
#include "screen.h"

// The filled ellipse: the pixels (dx, dy) with (dx/rx)^2 + (dy/ry)^2 <= 1 form
// the shape; those of them with a horizontal or vertical neighbour outside it
// form the outline, drawn in the drawing colour, the rest get the fill colour.

namespace {

// Half the width of the row dy of the ellipse, or -1 when the row is outside.
long long halfwidth(long long dy, long long rx, long long ry) {
  if (std::llabs(dy) > ry) return -1;
  if (ry == 0) return rx;
  const double t = static_cast<double>(dy) / static_cast<double>(ry);
  long long w =
      static_cast<long long>(std::floor(static_cast<double>(rx) * std::sqrt(1.0 - t * t)));
  // The products are exact for every radius the screen can show, so ties on
  // the boundary fall the same way each time.
  const double limit = static_cast<double>(rx) * rx * static_cast<double>(ry) * ry;
  const double rowpart = static_cast<double>(dy) * dy * static_cast<double>(rx) * rx;
  auto inside = [&](long long x) {
    return static_cast<double>(x) * x * static_cast<double>(ry) * ry + rowpart <= limit;
  };
  while (w < rx && inside(w + 1)) ++w;
  while (w > 0 && !inside(w)) --w;
  return w;
}

// Sets the pixels cx + dx for dx in [a, b] of screen row y, clipped.
int span(uint8_t* row, long long cx, long long a, long long b, int color) {
  const long long lo = std::max(cx + a, 0LL);
  const long long hi = std::min(cx + b, static_cast<long long>(SCREEN_WIDTH) - 1);
  if (lo > hi) return 0;
  std::memset(row + lo, color & 15, static_cast<size_t>(hi - lo + 1));
  return static_cast<int>(hi - lo + 1);
}

}  // namespace

void fillellipse(int x, int y, int xradius, int yradius) {
  const long long rx = std::llabs(static_cast<long long>(xradius));
  const long long ry = std::llabs(static_cast<long long>(yradius));
  const long long first = std::max(-ry, -static_cast<long long>(y));
  const long long last = std::min(ry, static_cast<long long>(SCREEN_HEIGHT) - 1 - y);
  Screen& s = screen();
  int drawn = 0;
  for (long long dy = first; dy <= last; ++dy) {
    uint8_t* row = s.pixels[y + dy];
    const long long w = halfwidth(dy, rx, ry);
    const long long inner = std::min({halfwidth(dy - 1, rx, ry), halfwidth(dy + 1, rx, ry), w - 1});
    if (inner < 0) {
      drawn += span(row, x, -w, w, s.color);
      continue;
    }
    drawn += span(row, x, -w, -inner - 1, s.color);
    drawn += span(row, x, -inner, inner, s.fillcolor);
    drawn += span(row, x, inner + 1, w, s.color);
  }
  if (drawn > 0) {
    ++s.version;
    drawtick(drawn);
  }
}
