#include "canvas/regionmark.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "store/bytes16.h"

namespace {

// The pixels of a band of rows, about as many as stay in the cache.
constexpr uint32_t BAND_PIXELS = 1u << 18;
constexpr uint32_t NONE = UINT32_MAX;
// The most threads a region is found with.
constexpr uint32_t MAX_THREADS = 8;

struct Run {
  uint32_t first;
  uint32_t last;
};

#if !defined(__SSE2__)
// Eight pixels at once: 0x80 in each byte that is `old` or a marker.
uint64_t members8(uint64_t x, uint64_t olds) {
  constexpr uint64_t LOW7 = 0x7F7F7F7F7F7F7F7FULL;
  constexpr uint64_t HIGH = 0x8080808080808080ULL;
  const auto nonzero = [](uint64_t v) { return (((v & LOW7) + LOW7) | v) & HIGH; };
  return (~nonzero(x ^ olds) & HIGH) | nonzero(x & 0xF0F0F0F0F0F0F0F0ULL);
}
#endif

// Bit i set where pixel i of the 64 from `at` is a member.
uint64_t members64(const uint8_t* at, uint8_t old) {
  uint64_t mask = 0;
#if defined(__SSE2__)
  for (int part = 0; part < 4; part++) {
    Bytes16 v;
    std::memcpy(&v, at + 16 * part, sizeof v);
    const Bytes16 member = (v == old) | (v > 15);
    using Chars16 = char __attribute__((vector_size(16)));
    const auto bits =
        static_cast<uint32_t>(__builtin_ia32_pmovmskb128(reinterpret_cast<Chars16>(member)));
    mask |= static_cast<uint64_t>(bits) << (16 * part);
  }
#else
  const uint64_t olds = 0x0101010101010101ULL * old;
  for (int word = 0; word < 8; word++) {
    uint64_t x;
    std::memcpy(&x, at + 8 * word, sizeof x);
    // The top bit of each byte, gathered into the top byte in byte order.
    const uint64_t bits = ((members8(x, olds) >> 7) * 0x0102040810204080ULL) >> 56;
    mask |= bits << (8 * word);
  }
#endif
  return mask;
}

// members64 of the `count` (at most 64) pixels from `at`.
uint64_t members(const uint8_t* at, uint32_t count, uint8_t old) {
  if (count == 64) return members64(at, old);
  // The pixels beyond the row are of another colour than `old`.
  uint8_t padded[64];
  std::memset(padded, old ^ 1, sizeof padded);
  std::memcpy(padded, at, count);
  return members64(padded, old);
}

// Appends the runs of member pixels of one row, left to right.
void rowruns(const uint8_t* row, uint32_t width, uint8_t old, std::vector<Run>& runs) {
  bool open = false;
  uint32_t start = 0;
  for (uint32_t x = 0; x < width; x += 64) {
    const uint64_t mask = members(row + x, std::min<uint32_t>(64, width - x), old);
    uint32_t pos = 0;
    for (;;) {
      if (!open) {
        const uint64_t ahead = pos < 64 ? mask >> pos << pos : 0;
        if (ahead == 0) break;
        pos = static_cast<uint32_t>(std::countr_zero(ahead));
        start = x + pos;
        open = true;
      }
      const uint64_t gaps = pos < 64 ? ~mask >> pos << pos : 0;
      if (gaps == 0) break;
      pos = static_cast<uint32_t>(std::countr_zero(gaps));
      runs.push_back({start, x + pos - 1});
      open = false;
    }
  }
  if (open) runs.push_back({start, width - 1});
}

// A union-find forest over numbered items.
struct Forest {
  std::vector<uint32_t> parent;

  uint32_t add() {
    parent.push_back(static_cast<uint32_t>(parent.size()));
    return parent.back();
  }
  uint32_t root(uint32_t i) {
    while (parent[i] != i) {
      parent[i] = parent[parent[i]];
      i = parent[i];
    }
    return i;
  }
  void join(uint32_t a, uint32_t b) {
    a = root(a);
    b = root(b);
    if (a != b) parent[std::max(a, b)] = std::min(a, b);
  }
};

// Joins each run of `lower` with the runs of `upper`, the row above, that it
// touches; `item` gives each run's item in the forest.
template <typename Item>
void joinrows(const Run* upper, size_t uppers, const Run* lower, size_t lowers, Forest& forest,
              Item item) {
  size_t i = 0;
  for (size_t j = 0; j < lowers; j++) {
    while (i < uppers && upper[i].last < lower[j].first) i++;
    for (size_t k = i; k < uppers && upper[k].first <= lower[j].last; k++) {
      forest.join(item(true, k), item(false, j));
    }
  }
}

// The root of run `i` in a band's forest, halving the path on the way.
uint32_t rootof(std::vector<uint32_t>& parent, uint32_t i) {
  while (parent[i] != i) {
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

// Gives each run of a row, numbered from `here`, its parent: itself, or the
// root of the part above that it touches, joining the parts it touches. A
// run's parent is never after it.
void linkrow(const Run* runs, size_t above, size_t here, size_t end,
             std::vector<uint32_t>& parent) {
  size_t i = above;
  for (size_t j = here; j < end; j++) {
    auto label = static_cast<uint32_t>(j);
    while (i < here && runs[i].last < runs[j].first) i++;
    for (size_t k = i; k < here && runs[k].first <= runs[j].last; k++) {
      const uint32_t root = rootof(parent, static_cast<uint32_t>(k));
      if (label == j) {
        label = root;
      } else if (root != label) {
        parent[std::max(root, label)] = std::min(root, label);
        label = std::min(root, label);
      }
    }
    parent[j] = label;
  }
}

// One band of rows, labelled on its own: its runs, each run's part, and the
// parts numbered that reach the band's top or bottom row or hold the seed.
class Band {
 public:
  void label(const uint8_t* bytes, uint32_t width, uint32_t r0, uint32_t r1, uint8_t old) {
    runs_.clear();
    rowstart_.clear();
    for (uint32_t r = r0; r < r1; r++) {
      const size_t here = runs_.size();
      rowruns(bytes + static_cast<size_t>(r) * width, width, old, runs_);
      root_.resize(runs_.size());
      linkrow(runs_.data(), rowstart_.empty() ? here : rowstart_.back(), here, runs_.size(), root_);
      rowstart_.push_back(here);
    }
    rowstart_.push_back(runs_.size());
    // Each run's parent comes before it, so one pass in order leaves each
    // run its root.
    for (size_t i = 0; i < runs_.size(); i++) root_[i] = root_[root_[i]];
    r0_ = r0;
  }

  // Numbers from 0, in a fixed order, the parts that reach the band's top or
  // bottom row or hold the seed's column in its row `seedrow` (NONE when the
  // seed lies elsewhere); gives how many there are.
  uint32_t number(uint32_t seedrow, uint32_t seedcol) {
    number_.assign(runs_.size(), NONE);
    uint32_t next = 0;
    const auto give = [&](size_t run) {
      uint32_t& id = number_[root_[run]];
      if (id == NONE) id = next++;
      return id;
    };
    for (size_t i = rowstart_.front(); i < rowstart_[1]; i++) give(i);
    for (size_t i = rowstart_[rows() - 1]; i < runs_.size(); i++) give(i);
    seed_ = NONE;
    if (seedrow != NONE) {
      const size_t row = seedrow - r0_;
      for (size_t i = rowstart_[row]; i < rowstart_[row + 1]; i++) {
        if (runs_[i].first <= seedcol && seedcol <= runs_[i].last) seed_ = give(i);
      }
    }
    return next;
  }

  // The number of run `i`'s part, NONE for a part that reaches no edge.
  uint32_t part(size_t i) const { return number_[root_[i]]; }
  uint32_t seed() const { return seed_; }
  size_t rows() const { return rowstart_.size() - 1; }
  // The runs of row `r` of the band and the numbers of their parts.
  void edge(size_t r, std::vector<Run>& runs, std::vector<uint32_t>& parts) const {
    runs.assign(runs_.begin() + static_cast<ptrdiff_t>(rowstart_[r]),
                runs_.begin() + static_cast<ptrdiff_t>(rowstart_[r + 1]));
    parts.clear();
    for (size_t i = rowstart_[r]; i < rowstart_[r + 1]; i++) parts.push_back(part(i));
  }

  // Marks the runs of the parts whose numbers, from `first` on among all the
  // bands, `inregion` holds.
  void mark(uint8_t* bytes, uint32_t width, const std::vector<uint8_t>& inregion, uint32_t first) {
    for (uint32_t& id : number_) id = id != NONE && inregion[first + id] ? 1 : 0;
    for (size_t r = 0; r < rows(); r++) {
      uint8_t* row = bytes + static_cast<size_t>(r0_ + r) * width;
      for (size_t i = rowstart_[r]; i < rowstart_[r + 1]; i++) {
        if (number_[root_[i]] == 0) continue;
        std::fill(row + runs_[i].first, row + runs_[i].last + 1, REGION_MARK);
      }
    }
  }

 private:
  std::vector<Run> runs_;
  std::vector<size_t> rowstart_;  // per row, its first run; one past the last at the end
  std::vector<uint32_t> root_;    // per run, its root, then the root of its part
  std::vector<uint32_t> number_;  // per root, the number of its part
  uint32_t r0_ = 0;
  uint32_t seed_ = NONE;
};

// What the first pass keeps of a band: how many parts it numbered, the seed's
// part, and its top and bottom rows' runs with their parts.
struct BandEdges {
  uint32_t parts = 0;
  uint32_t seed = NONE;
  std::vector<Run> top;
  std::vector<uint32_t> topparts;
  std::vector<Run> bottom;
  std::vector<uint32_t> bottomparts;
};

// Runs work(first, last) over the bands [0, bands) split among a few
// threads, each with its own share of bands in order; at least one share is
// worked here.
template <typename Work>
void share(uint32_t bands, Work work) {
  const uint32_t cores = std::max(1u, std::thread::hardware_concurrency());
  const uint32_t threads = std::min({cores, MAX_THREADS, bands});
  std::vector<std::thread> helpers;
  uint32_t from = 0;
  for (uint32_t t = 1; t < threads; t++) {
    const uint32_t to = static_cast<uint32_t>(static_cast<uint64_t>(bands) * t / threads);
    try {
      helpers.emplace_back(work, from, to);
      from = to;
    } catch (const std::system_error&) {
      break;  // without more threads the rest is worked here
    }
  }
  work(from, bands);
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace

void markregion(uint8_t* bytes, uint32_t width, uint32_t height, uint32_t seed, uint8_t old) {
  if (width == 0 || height == 0) return;
  const uint32_t bandrows = std::max<uint32_t>(1, BAND_PIXELS / width);
  const uint32_t bands = (height + bandrows - 1) / bandrows;
  const uint32_t seedrow = seed / width;
  const uint32_t seedcol = seed % width;
  const auto rowsof = [&](uint32_t b, uint32_t& r0, uint32_t& r1) {
    r0 = b * bandrows;
    r1 = std::min(height, r0 + bandrows);
  };
  const auto seedin = [&](uint32_t r0, uint32_t r1) {
    return seedrow >= r0 && seedrow < r1 ? seedrow : NONE;
  };

  // The first pass labels each band and keeps its edges.
  std::vector<BandEdges> edges(bands);
  share(bands, [&](uint32_t first, uint32_t last) {
    Band band;
    for (uint32_t b = first; b < last; b++) {
      uint32_t r0 = 0, r1 = 0;
      rowsof(b, r0, r1);
      band.label(bytes, width, r0, r1, old);
      BandEdges& e = edges[b];
      e.parts = band.number(seedin(r0, r1), seedcol);
      e.seed = band.seed();
      band.edge(0, e.top, e.topparts);
      band.edge(band.rows() - 1, e.bottom, e.bottomparts);
    }
  });

  // The parts of all the bands, numbered band after band, joined where a
  // band's bottom row touches the next band's top row.
  std::vector<uint32_t> firstpart(bands);
  Forest all;
  uint32_t seedpart = NONE;
  for (uint32_t b = 0; b < bands; b++) {
    firstpart[b] = static_cast<uint32_t>(all.parent.size());
    for (uint32_t i = 0; i < edges[b].parts; i++) all.add();
    if (edges[b].seed != NONE) seedpart = firstpart[b] + edges[b].seed;
    if (b == 0) continue;
    const BandEdges& above = edges[b - 1];
    const BandEdges& here = edges[b];
    joinrows(above.bottom.data(), above.bottom.size(), here.top.data(), here.top.size(), all,
             [&](bool up, size_t k) {
               return up ? firstpart[b - 1] + above.bottomparts[k]
                         : firstpart[b] + here.topparts[k];
             });
  }
  edges = {};
  if (seedpart == NONE) return;
  // The forest's parents come before their children, so one pass in order
  // leaves each part its root.
  std::vector<uint8_t> inregion(all.parent.size());
  const uint32_t region = all.root(seedpart);
  for (size_t i = 0; i < all.parent.size(); i++) {
    all.parent[i] = all.parent[all.parent[i]];
    inregion[i] = all.parent[i] == region ? 1 : 0;
  }
  all = {};

  // The second pass labels each band again, numbers its parts the same way
  // and marks those of the region.
  share(bands, [&](uint32_t first, uint32_t last) {
    Band band;
    for (uint32_t b = first; b < last; b++) {
      uint32_t r0 = 0, r1 = 0;
      rowsof(b, r0, r1);
      band.label(bytes, width, r0, r1, old);
      band.number(seedin(r0, r1), seedcol);
      band.mark(bytes, width, inregion, firstpart[b]);
    }
  });
}
