#include "inputs.h"

#include <algorithm>
#include <cstdlib>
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

// The random numbers of the drawing, the same on every run.
class Dice {
 public:
  uint32_t below(uint32_t n) {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<uint32_t>((static_cast<uint64_t>(state_ >> 8) * n) >> 24);
  }

 private:
  uint32_t state_ = 2027;
};

// A picture that a user might draw, its shapes in proportion to its size:
// filled boxes and discs, their outlines, straight lines of one to three
// pixels, freehand strokes, sprayed dots and regions filled with the
// pattern tool's kinds of patterns (a checker, hatching), on white.
class Drawing {
 public:
  Drawing(uint8_t* p, unsigned w, unsigned h) : p_(p), w_(w), h_(h) {}

  void draw() {
    std::memset(p_, WHITE, 1UL * w_ * h_);
    const unsigned side = std::min(w_, h_);
    for (int i = 0; i < 40; i++) box(side / 3, false);
    for (int i = 0; i < 30; i++) disc(side / 6, false);
    for (int i = 0; i < 12; i++) box(side / 4, true);
    for (int i = 0; i < 12; i++) disc(side / 8, true);
    for (int i = 0; i < 60; i++) line(side);
    for (int i = 0; i < 25; i++) stroke(side);
    for (int i = 0; i < 15; i++) spray(side / 20);
  }

 private:
  void put(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < static_cast<int>(w_) && y < static_cast<int>(h_)) {
      p_[1UL * static_cast<unsigned>(y) * w_ + static_cast<unsigned>(x)] = c;
    }
  }

  uint8_t colour() { return static_cast<uint8_t>(dice_.below(16)); }
  int at(unsigned n) { return static_cast<int>(dice_.below(n)); }

  // A pattern's colour at x, y: plain, a checker of two colours, or
  // diagonal hatching.
  struct Paint {
    int kind;
    uint8_t a;
    uint8_t b;
    uint8_t at(int x, int y) const {
      if (kind == 1) return (x + y) % 2 == 0 ? a : b;
      if (kind == 2) return (x + y) % 8 < 2 ? a : b;
      return a;
    }
  };
  Paint paint(bool patterned) { return {patterned ? 1 + at(2) : 0, colour(), colour()}; }

  void box(unsigned most, bool patterned) {
    const int x0 = at(w_), y0 = at(h_), bw = 1 + at(most), bh = 1 + at(most);
    const Paint fill = paint(patterned);
    const uint8_t edge = colour();
    for (int y = y0; y < y0 + bh; y++) {
      for (int x = x0; x < x0 + bw; x++) {
        const bool border = x == x0 || y == y0 || x == x0 + bw - 1 || y == y0 + bh - 1;
        put(x, y, border ? edge : fill.at(x, y));
      }
    }
  }

  void disc(unsigned most, bool patterned) {
    const int cx = at(w_), cy = at(h_), r = 2 + at(most);
    const Paint fill = paint(patterned);
    const uint8_t edge = colour();
    for (int y = -r; y <= r; y++) {
      for (int x = -r; x <= r; x++) {
        const int d = x * x + y * y;
        if (d <= r * r) put(cx + x, cy + y, d > (r - 2) * (r - 2) ? edge : fill.at(cx + x, cy + y));
      }
    }
  }

  // Bresenham's line, `thick` pixels square.
  void segment(int x0, int y0, int x1, int y1, int thick, uint8_t c) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      for (int t = 0; t < thick * thick; t++) put(x0 + t % thick, y0 + t / thick, c);
      if (x0 == x1 && y0 == y1) return;
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }

  void line(unsigned side) {
    const int x = at(w_), y = at(h_);
    const int len = static_cast<int>(side) / 2;
    segment(x, y, x + at(2 * len) - len, y + at(2 * len) - len, 1 + at(3), colour());
  }

  // A freehand stroke: short segments turning at random.
  void stroke(unsigned side) {
    int x = at(w_), y = at(h_);
    const int step = std::max(2, static_cast<int>(side) / 200);
    const uint8_t c = colour();
    for (int i = 0; i < 300; i++) {
      const int nx = x + at(2 * step + 1) - step, ny = y + at(2 * step + 1) - step;
      segment(x, y, nx, ny, 2, c);
      x = nx;
      y = ny;
    }
  }

  void spray(unsigned most) {
    const int cx = at(w_), cy = at(h_), r = 2 + at(most);
    const uint8_t c = colour();
    for (int i = 0; i < r * r / 2; i++) {
      const int x = at(2 * r + 1) - r, y = at(2 * r + 1) - r;
      if (x * x + y * y <= r * r) put(cx + x, cy + y, c);
    }
  }

  uint8_t* p_;
  unsigned w_;
  unsigned h_;
  Dice dice_;
};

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
  } else if (!std::strcmp(kind, "drawing")) {
    Drawing(pixels, w, h).draw();
  } else {
    return false;
  }
  return true;
}
