/*
 * Holds the single mouse pointer state and builds the presented picture with it. The video memory
 * is turned into RGB first and the pointer is laid over that copy, leaving the screen array
 * untouched.
 */
#include "pointer.h"

#include "input.h"
#include "screen.h"

const uint32_t VGA_PALETTE[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

namespace {

Pointer mousepointer;

}  // namespace

Pointer& pointer() {
  return mousepointer;
}

void resetpointer() {
  const uint64_t version = mousepointer.version;
  mousepointer = Pointer{};
  // Counts on across the reset, since going back to 0 could match a version already presented.
  mousepointer.version = version + 1;
}

int pointercolor(const uint16_t* shape, int col, int row, int screencolor) {
  // Bit 15 is the leftmost column. With both bits set, colour 2 gives (2 & 15) ^ 15 = 13; with
  // both clear, black.
  const int bit = 15 - col;
  const int mask = (shape[row] >> bit) & 1 ? 15 : 0;
  const int cursor = (shape[16 + row] >> bit) & 1 ? 15 : 0;
  return ((screencolor & mask) ^ cursor) & 15;
}

void composeframe(uint32_t* rgb) {
  const Screen& s = videomemory();
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    uint32_t* out = rgb + y * SCREEN_WIDTH;
    for (int x = 0; x < SCREEN_WIDTH; ++x) out[x] = VGA_PALETTE[s.pixels[y][x] & 15];
  }
  const Pointer& p = mousepointer;
  if (!p.present || p.hidecount != 0 || p.shape == nullptr) return;
  int mx = 0, my = 0;
  latestmouse(mx, my);
  const long long left = static_cast<long long>(mx) - p.hotx;
  const long long top = static_cast<long long>(my) - p.hoty;
  for (int row = 0; row < 16; ++row) {
    const long long y = top + row;
    if (y < 0 || y >= SCREEN_HEIGHT) continue;
    for (int col = 0; col < 16; ++col) {
      const long long x = left + col;
      if (x < 0 || x >= SCREEN_WIDTH) continue;
      // Blends from the colour index, as rgb already holds palette values.
      rgb[y * SCREEN_WIDTH + x] = VGA_PALETTE[pointercolor(p.shape, col, row, s.pixels[y][x])];
    }
  }
}
