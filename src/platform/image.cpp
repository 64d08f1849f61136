#include <algorithm>
#include <cstdint>
#include <cstring>

#include "graphics.h"
#include "pacing.h"
#include "screen.h"

// A save area holds the part of its rectangle that lies on the screen: a
// header with that part's offset from the rectangle's top-left corner and its
// size, then one byte per pixel, row by row. Keeping only the visible part
// bounds every area by the screen size, whatever rectangle is asked for.

namespace {

struct AreaHeader {
  int32_t xoffset;
  int32_t yoffset;
  int32_t width;
  int32_t height;
};

// The visible part of a rectangle, relative to its normalised corner.
AreaHeader visiblepart(int left, int top, int right, int bottom) {
  const long long l = std::min(left, right), r = std::max(left, right);
  const long long t = std::min(top, bottom), b = std::max(top, bottom);
  const long long x0 = std::max(l, 0LL), x1 = std::min(r, SCREEN_WIDTH - 1LL);
  const long long y0 = std::max(t, 0LL), y1 = std::min(b, SCREEN_HEIGHT - 1LL);
  if (x0 > x1 || y0 > y1) return {0, 0, 0, 0};
  return {static_cast<int32_t>(x0 - l), static_cast<int32_t>(y0 - t),
          static_cast<int32_t>(x1 - x0 + 1), static_cast<int32_t>(y1 - y0 + 1)};
}

}  // namespace

unsigned imagesize(int left, int top, int right, int bottom) {
  const AreaHeader h = visiblepart(left, top, right, bottom);
  return static_cast<unsigned>(sizeof(AreaHeader) + static_cast<size_t>(h.width) * h.height);
}

void getimage(int left, int top, int right, int bottom, void* area) {
  const AreaHeader h = visiblepart(left, top, right, bottom);
  auto* bytes = static_cast<uint8_t*>(area);
  std::memcpy(bytes, &h, sizeof h);
  bytes += sizeof h;
  const Screen& s = screen();
  const int x0 = std::min(left, right) + h.xoffset;
  const int y0 = std::min(top, bottom) + h.yoffset;
  for (int row = 0; row < h.height; ++row) {
    std::memcpy(bytes + static_cast<size_t>(row) * h.width, &s.pixels[y0 + row][x0], h.width);
  }
}

void putimage(int left, int top, const void* area, int mode) {
  AreaHeader h;
  const auto* bytes = static_cast<const uint8_t*>(area);
  std::memcpy(&h, bytes, sizeof h);
  bytes += sizeof h;
  const long long x0 = static_cast<long long>(left) + h.xoffset;
  const long long y0 = static_cast<long long>(top) + h.yoffset;
  const long long cols0 = std::max(0LL, -x0);
  const long long cols1 = std::min<long long>(h.width, SCREEN_WIDTH - x0);
  const long long rows0 = std::max(0LL, -y0);
  const long long rows1 = std::min<long long>(h.height, SCREEN_HEIGHT - y0);
  if (cols0 >= cols1 || rows0 >= rows1) return;
  Screen& s = screen();
  for (long long row = rows0; row < rows1; ++row) {
    const uint8_t* from = bytes + row * h.width;
    uint8_t* to = s.pixels[y0 + row];
    for (long long col = cols0; col < cols1; ++col) {
      to[x0 + col] = static_cast<uint8_t>((mode == NOT_PUT ? 15 - from[col] : from[col]) & 15);
    }
  }
  ++s.version;
  drawtick(static_cast<int>((cols1 - cols0) * (rows1 - rows0)));
}
