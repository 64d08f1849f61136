/*
 * Draws rectangles and single pixels into the shared Screen and keeps its current colours. bar and
 * rectangle both go through fillrect, which clips, writes the pixels, raises the screen's version
 * and reports the pixel count to drawtick. Setting a colour only stores it, and the mask to 0..15
 * is applied when pixels are written.
 */
#include "graphics.h"

#include <algorithm>
#include <cstring>

#include "pacing.h"
#include "screen.h"

// The plain drawing operations. Coordinates are widened to 64 bits before
// clipping so that any int the caller passes is safe.

namespace {

// An inclusive span clipped to [0, limit - 1]; empty when lo > hi.
struct Span {
  long long lo;
  long long hi;
};

// The ends may come in either order. With limit 640, (700, 600) becomes 600..639, while (-5, -1)
// becomes 0..-1, which is empty.
Span clipspan(long long a, long long b, int limit) {
  if (a > b) std::swap(a, b);
  return {std::max(a, 0LL), std::min(b, static_cast<long long>(limit) - 1)};
}

void fillrect(long long left, long long top, long long right, long long bottom, int color) {
  const Span xs = clipspan(left, right, SCREEN_WIDTH);
  const Span ys = clipspan(top, bottom, SCREEN_HEIGHT);
  if (xs.lo > xs.hi || ys.lo > ys.hi) return;
  Screen& s = screen();
  const int width = static_cast<int>(xs.hi - xs.lo + 1);
  for (long long y = ys.lo; y <= ys.hi; ++y) {
    std::memset(&s.pixels[y][xs.lo], color & 15, width);
  }
  // Reached only when something was visible, so a rectangle fully off screen neither changes the
  // version nor costs drawing time.
  ++s.version;
  drawtick(width * static_cast<int>(ys.hi - ys.lo + 1));
}

}  // namespace

void initgraph(int*, int*, const char*) {
  resetscreen();
}

void closegraph() {}

void cleardevice() {
  Screen& s = screen();
  std::memset(s.pixels, 0, sizeof s.pixels);
  ++s.version;
  drawtick(SCREEN_WIDTH * SCREEN_HEIGHT);
}

void setcolor(int color) {
  screen().color = color;
}

int getcolor() {
  return screen().color;
}

void setfillstyle(int, int color) {
  screen().fillcolor = color;
}

void bar(int left, int top, int right, int bottom) {
  fillrect(left, top, right, bottom, screen().fillcolor);
}

// The four edges are separate fills, so each visible one raises the version, and corner pixels are
// written and counted twice.
void rectangle(int left, int top, int right, int bottom) {
  const int color = screen().color;
  const long long l = std::min(left, right), r = std::max(left, right);
  const long long t = std::min(top, bottom), b = std::max(top, bottom);
  fillrect(l, t, r, t, color);
  fillrect(l, b, r, b, color);
  fillrect(l, t, l, b, color);
  fillrect(r, t, r, b, color);
}

void putpixel(int x, int y, int color) {
  // As unsigned, a negative coordinate becomes a huge value, so one comparison rejects both sides
  // of the range.
  if (static_cast<unsigned>(x) >= SCREEN_WIDTH || static_cast<unsigned>(y) >= SCREEN_HEIGHT) {
    return;
  }
  Screen& s = screen();
  s.pixels[y][x] = static_cast<uint8_t>(color & 15);
  ++s.version;
  drawtick();
}

int getpixel(int x, int y) {
  if (static_cast<unsigned>(x) >= SCREEN_WIDTH || static_cast<unsigned>(y) >= SCREEN_HEIGHT) {
    return 0;
  }
  return screen().pixels[y][x];
}
