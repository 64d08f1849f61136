#include "frame.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "input.h"
#include "pointer.h"
#include "screen.h"

// The areas and covers become, once per change, a run-length table of each
// screen row: stretches that one colour table composes. A frame then looks
// each pixel up once, as with a single palette; a mask of the screen looked
// at beside each pixel would cost a second load for every pixel of every
// frame.

namespace {

constexpr int AREAS = static_cast<int>(PictureArea::COUNT);
constexpr int SWATCH = static_cast<int>(PictureArea::SWATCH);

// A rectangle clipped to the screen; empty when left > right.
struct Rect {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
};

// A stretch [begin, end) of one row composed through table `table`: 0 the
// VGA colours, 1 + k area k's.
struct Run {
  int16_t begin;
  int16_t end;
  uint8_t table;
};

// The marked pixels of each screen row, a bit each, and how many a row has.
constexpr int MARK_WORDS = (SCREEN_WIDTH + 63) / 64;

struct Frame {
  Palette picture = VGA_PALETTE;
  // The colour a marked pixel of each index shows (see togglemarks).
  Palette standout = VGA_PALETTE;
  std::array<std::array<uint64_t, MARK_WORDS>, SCREEN_HEIGHT> marks{};
  std::array<int, SCREEN_HEIGHT> marked{};
  std::array<Rect, AREAS> areas{};
  std::array<uint16_t, AREAS> indexes{};
  std::vector<std::pair<const FrameCover*, Rect>> covers;
  bool stale = true;
  std::array<Palette, 1 + AREAS> tables{};
  std::vector<Run> runs;
  std::array<size_t, SCREEN_HEIGHT + 1> rowstart{};
};

Frame state;

Rect clipped(int left, int top, int right, int bottom) {
  Rect r;
  r.left = std::max(left, 0);
  r.right = std::min(right, SCREEN_WIDTH - 1);
  r.top = std::max(top, 0);
  r.bottom = std::min(bottom, SCREEN_HEIGHT - 1);
  return r;
}

bool onrow(const Rect& r, int y) {
  return r.left <= r.right && r.top <= y && y <= r.bottom;
}

// Squared distance of two colours' red, green and blue.
int distance(uint32_t a, uint32_t b) {
  int sum = 0;
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>(a >> shift & 255) - static_cast<int>(b >> shift & 255);
    sum += d * d;
  }
  return sum;
}

// Far enough apart to tell: each channel 64 apart, about; the VGA colours
// of an index and of its inverse lie at least 3 * 85 * 85 apart.
constexpr int DISTINCT = 3 * 64 * 64;

Palette standoutcolors(const Palette& colors) {
  Palette standout;
  for (int i = 0; i < 16; i++) {
    const uint32_t under = colors[15 - i];
    if (distance(colors[i], under) >= DISTINCT) {
      standout[i] = colors[i];
    } else {
      standout[i] = distance(0, under) > distance(0xFFFFFF, under) ? 0x000000 : 0xFFFFFF;
    }
  }
  return standout;
}

// Calls `change` with each row's words of marks in the rectangle and a mask
// of the rectangle's bits in the word, then counts the row's marks again.
template <typename Change>
void eachmarkword(int left, int top, int right, int bottom, const Change& change) {
  const Rect r = clipped(left, top, right, bottom);
  for (int y = r.top; y <= r.bottom && r.left <= r.right; y++) {
    auto& row = state.marks[y];
    for (int w = r.left / 64; w <= r.right / 64; w++) {
      const int first = std::max(r.left - 64 * w, 0);
      const int last = std::min(r.right - 64 * w, 63);
      const uint64_t mask = (last == 63 ? ~uint64_t{0} : (uint64_t{1} << (last + 1)) - 1) &
                            ~((uint64_t{1} << first) - 1);
      change(row[w], mask);
    }
    state.marked[y] = 0;
    for (uint64_t word : row) state.marked[y] += std::popcount(word);
  }
}

// The marked pixels of a stretch of row `y` composed through the picture's
// colours: their standing-out colours instead.
void composemarks(int y, const uint8_t* in, uint32_t* out, int begin, int end) {
  const auto& row = state.marks[y];
  for (int w = begin / 64; w <= (end - 1) / 64; w++) {
    for (uint64_t bits = row[w]; bits != 0; bits &= bits - 1) {
      const int x = 64 * w + std::countr_zero(bits);
      if (x >= begin && x < end) out[x] = state.standout[in[x] & 15];
    }
  }
}

// A change of what the frame shows makes the next frame be presented; with
// the picture in the VGA colours nothing the frame shows has changed.
void changed() {
  state.stale = true;
  if (state.picture != VGA_PALETTE) ++videomemory().version;
}

void maketables() {
  state.tables[0] = VGA_PALETTE;
  for (int k = 0; k < AREAS; ++k) {
    for (int i = 0; i < 16; ++i) {
      const bool picture = (state.indexes[k] >> i & 1) != 0;
      state.tables[1 + k][i] = picture ? state.picture[i] : VGA_PALETTE[i];
    }
  }
}

// Each row's table of every pixel, the later areas over the earlier, the
// covers over them and the swatch over the covers, as runs.
void makeruns() {
  maketables();
  state.runs.clear();
  uint8_t table[SCREEN_WIDTH];
  const auto fill = [&table](const Rect& r, int y, int k) {
    if (onrow(r, y)) std::memset(table + r.left, k, r.right - r.left + 1);
  };
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    std::memset(table, 0, sizeof table);
    for (int k = 0; k < SWATCH; ++k) fill(state.areas[k], y, 1 + k);
    for (const auto& [cover, r] : state.covers) fill(r, y, 0);
    fill(state.areas[SWATCH], y, 1 + SWATCH);
    state.rowstart[y] = state.runs.size();
    int begin = 0;
    for (int x = 1; x <= SCREEN_WIDTH; ++x) {
      if (x < SCREEN_WIDTH && table[x] == table[begin]) continue;
      state.runs.push_back({static_cast<int16_t>(begin), static_cast<int16_t>(x), table[begin]});
      begin = x;
    }
  }
  state.rowstart[SCREEN_HEIGHT] = state.runs.size();
  state.stale = false;
}

// One stretch of a row through `table`, which is copied so that the stores to
// the frame cannot alias it. The indexes are read eight to a load and looked
// up one by one: a loop of single bytes, which the compiler turns into vector
// code that moves every byte through memory, takes about 1.3 times as long.
void composerun(const uint8_t* in, uint32_t* out, int count, const Palette& table) {
  const Palette colors = table;
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    uint64_t eight = 0;
    std::memcpy(&eight, in + x, sizeof eight);
    for (int k = 0; k < 8; ++k) {
      const int shift = std::endian::native == std::endian::little ? 8 * k : 56 - 8 * k;
      out[x + k] = colors[eight >> shift & 15];
    }
  }
  for (; x < count; ++x) out[x] = colors[in[x] & 15];
}

void composepointer(uint32_t* rgb) {
  const Screen& s = videomemory();
  const Pointer& p = pointer();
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
      // A pixel that the shape leaves as it is (every colour gives itself)
      // keeps the colour composed under it, in the picture's colours too.
      if (pointercolor(p.shape, col, row, 0) == 0 && pointercolor(p.shape, col, row, 15) == 15)
        continue;
      rgb[y * SCREEN_WIDTH + x] = VGA_PALETTE[pointercolor(p.shape, col, row, s.pixels[y][x])];
    }
  }
}

}  // namespace

void setpicturepalette(const Palette& colors) {
  if (colors == state.picture) return;
  state.picture = colors;
  state.standout = standoutcolors(colors);
  state.stale = true;
  ++videomemory().version;
}

const Palette& picturepalette() {
  return state.picture;
}

void setpicturearea(PictureArea area, int left, int top, int right, int bottom, uint16_t indexes) {
  const auto k = static_cast<size_t>(area);
  const Rect r = clipped(left, top, right, bottom);
  Rect& old = state.areas[k];
  if (r.left == old.left && r.top == old.top && r.right == old.right && r.bottom == old.bottom &&
      indexes == state.indexes[k]) {
    return;
  }
  old = r;
  state.indexes[k] = indexes;
  changed();
}

FrameCover::FrameCover(int left, int top, int right, int bottom) {
  state.covers.emplace_back(this, clipped(left, top, right, bottom));
  changed();
}

FrameCover::~FrameCover() {
  std::erase_if(state.covers, [this](const auto& cover) { return cover.first == this; });
  changed();
}

void composeframe(uint32_t* rgb) {
  if (state.stale) makeruns();
  const Screen& s = videomemory();
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    const uint8_t* in = s.pixels[y];
    uint32_t* out = rgb + y * SCREEN_WIDTH;
    for (size_t n = state.rowstart[y]; n < state.rowstart[y + 1]; ++n) {
      const Run run = state.runs[n];
      composerun(in + run.begin, out + run.begin, run.end - run.begin, state.tables[run.table]);
      if (state.marked[y] != 0 && run.table == 1 + static_cast<int>(PictureArea::VIEW)) {
        composemarks(y, in, out, run.begin, run.end);
      }
    }
  }
  composepointer(rgb);
}

void togglemarks(int left, int top, int right, int bottom) {
  eachmarkword(left, top, right, bottom, [](uint64_t& word, uint64_t mask) { word ^= mask; });
}

void setmarks(int left, int top, int right, int bottom) {
  eachmarkword(left, top, right, bottom, [](uint64_t& word, uint64_t mask) { word |= mask; });
}

void setmarksevery(int y, int first, int last, int step) {
  if (y < 0 || y >= SCREEN_HEIGHT || step < 1) return;
  auto& row = state.marks[y];
  for (int x = std::max(first, 0); x <= last && x < SCREEN_WIDTH; x += step) {
    row[x / 64] |= uint64_t{1} << (x % 64);
  }
  state.marked[y] = 0;
  for (uint64_t word : row) state.marked[y] += std::popcount(word);
}

void clearmarks(int left, int top, int right, int bottom) {
  eachmarkword(left, top, right, bottom, [](uint64_t& word, uint64_t mask) { word &= ~mask; });
}

void resetframe() {
  state.picture = VGA_PALETTE;
  state.standout = VGA_PALETTE;
  for (auto& row : state.marks) row.fill(0);
  state.marked.fill(0);
  state.areas.fill(Rect{});
  state.indexes.fill(0);
  state.covers.clear();
  state.stale = true;
}
