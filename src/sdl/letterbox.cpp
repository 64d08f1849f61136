/*
 * Fits the screen into a drawing area and maps area pixels back through the resulting box, whose
 * sides are at least 1 so the mapping can divide by them.
 */
#include "sdl/letterbox.h"

#include <algorithm>

#include "platform/graphics.h"

Letterbox letterbox(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  const int scale = std::min(w / SCREEN_WIDTH, h / SCREEN_HEIGHT);
  int bw = SCREEN_WIDTH * scale;
  int bh = SCREEN_HEIGHT * scale;
  if (scale == 0) {
    // The side that runs out first fills the area.
    if (static_cast<long long>(w) * SCREEN_HEIGHT <= static_cast<long long>(h) * SCREEN_WIDTH) {
      // An area of 320 x 480 comes here: 320 * 480 <= 480 * 640, giving a 320 x 240 box.
      bw = w;
      bh = std::max(1, w * SCREEN_HEIGHT / SCREEN_WIDTH);
    } else {
      bh = h;
      bw = std::max(1, h * SCREEN_WIDTH / SCREEN_HEIGHT);
    }
  }
  return {(w - bw) / 2, (h - bh) / 2, bw, bh, scale > 0};
}

void toscreenpixel(const Letterbox& box, int x, int y, int& sx, int& sy) {
  // Stopping at box.w - 1 keeps sx below SCREEN_WIDTH after the rounding down.
  const long long dx = std::clamp(x - box.x, 0, box.w - 1);
  const long long dy = std::clamp(y - box.y, 0, box.h - 1);
  sx = static_cast<int>(dx * SCREEN_WIDTH / box.w);
  sy = static_cast<int>(dy * SCREEN_HEIGHT / box.h);
}
