#include "inputs.h"

#include <cstring>

namespace {

constexpr uint8_t BLACK = 0;
constexpr uint8_t WHITE = 15;

void noise(uint8_t* p, unsigned w, unsigned h) {
  uint32_t state = 12345;
  for (unsigned long i = 0; i < 1UL * w * h; i++) {
    state = state * 1103515245u + 12345u;
    p[i] = (state >> 16) & 15;
  }
}

void open(uint8_t* p, unsigned w, unsigned h) {
  std::memset(p, WHITE, 1UL * w * h);
  for (unsigned x = 0; x < w; x++) p[x] = p[1UL * (h - 1) * w + x] = BLACK;
  for (unsigned y = 0; y < h; y++) p[1UL * y * w] = p[1UL * y * w + w - 1] = BLACK;
  // A few black blocks in a grid, clear of the seed at the centre.
  const unsigned side = w / 16 > 0 ? w / 16 : 1;
  for (unsigned gy = 1; gy < 8; gy += 2)
    for (unsigned gx = 1; gx < 8; gx += 2)
      for (unsigned y = gy * h / 8; y < gy * h / 8 + side && y < h - 1; y++)
        std::memset(p + 1UL * y * w + gx * w / 8, BLACK, side);
}

// Rows 0, 2, 4, ... are corridors; the odd rows are walls with one gap at
// alternating ends.
void serpentine(uint8_t* p, unsigned w, unsigned h) {
  std::memset(p, WHITE, 1UL * w * h);
  for (unsigned y = 1; y < h; y += 2) {
    uint8_t* row = p + 1UL * y * w;
    std::memset(row, BLACK, w);
    row[(y / 2) % 2 ? 0 : w - 1] = WHITE;
  }
}

// Walls on concentric square rings two pixels apart, opened next to the
// top-left and the bottom-right corner in turn, so that the corridor between
// two rings is travelled half way round before it leads inwards; in the w x h
// pixels from `p`, whose rows lie `pitch` bytes apart.
void spiral(uint8_t* p, unsigned w, unsigned h, unsigned pitch) {
  for (unsigned y = 0; y < h; y++) std::memset(p + 1UL * y * pitch, WHITE, w);
  auto at = [&](unsigned x, unsigned y) -> uint8_t& { return p[1UL * y * pitch + x]; };
  for (unsigned d = 1; 2 * d + 1 < w && 2 * d + 1 < h; d += 2) {
    const unsigned l = d, t = d, r = w - 1 - d, b = h - 1 - d;
    for (unsigned x = l; x <= r; x++) at(x, t) = at(x, b) = BLACK;
    for (unsigned y = t; y <= b; y++) at(l, y) = at(r, y) = BLACK;
    if (d % 4 == 1) {
      at(l, t + 1) = WHITE;
    } else {
      at(r, b - 1) = WHITE;
    }
  }
}

// A spiral in the left 32nd of the picture and, right of it, one-pixel
// white corridors down the odd columns between black walls, cut across by a
// black row every 32 rows from row 16. The spiral's region is filled by the
// connected-component labelling, which keeps a label for every component of
// the picture's white that goes on beyond its band of rows, and the
// corridors' pieces give it nearly as many such labels as a picture can.
void columns(uint8_t* p, unsigned w, unsigned h) {
  const unsigned left = w / 32;
  std::memset(p, BLACK, 1UL * w * h);
  spiral(p, left, h, w);
  for (unsigned y = 0; y < h; y++) {
    if (y % 32 == 16) continue;
    uint8_t* row = p + 1UL * y * w;
    for (unsigned x = left + 1; x < w; x += 2) row[x] = WHITE;
  }
}

}  // namespace

bool makeinput(const char* kind, uint8_t* pixels, unsigned w, unsigned h, BenchInput& input) {
  input = {0, 0};
  if (!std::strcmp(kind, "noise")) {
    noise(pixels, w, h);
  } else if (!std::strcmp(kind, "open")) {
    open(pixels, w, h);
    input = {w / 2, h / 2};
  } else if (!std::strcmp(kind, "serpentine")) {
    serpentine(pixels, w, h);
  } else if (!std::strcmp(kind, "spiral")) {
    spiral(pixels, w, h, w);
  } else if (!std::strcmp(kind, "columns")) {
    columns(pixels, w, h);
  } else {
    return false;
  }
  return true;
}
