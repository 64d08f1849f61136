#include "canvas/regionmark.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "store/bytes16.h"

namespace {

// The pixels of a band of rows. Taller bands have fewer parts to join along
// their edges; each thread holds one band's runs.
constexpr uint32_t BAND_PIXELS = 1u << 19;
constexpr uint32_t NONE = UINT32_MAX;
// The most threads a region is found with, each working a share of the
// bands in order.
constexpr uint32_t SHARES = 6;

// A run of member pixels of a row (a row has at most 65,535 pixels).
struct Run {
  uint16_t first;
  uint16_t last;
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
      runs.push_back({static_cast<uint16_t>(start), static_cast<uint16_t>(x + pos - 1)});
      open = false;
    }
  }
  if (open) runs.push_back({static_cast<uint16_t>(start), static_cast<uint16_t>(width - 1)});
}

// The root of item `i` in a union-find forest of parents, halving the path on the way.
uint32_t rootof(std::vector<uint32_t>& parent, uint32_t i) {
  while (parent[i] != i) {
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

// A union-find forest over numbered items.
struct Forest {
  std::vector<uint32_t> parent;

  uint32_t add() {
    parent.push_back(static_cast<uint32_t>(parent.size()));
    return parent.back();
  }
  uint32_t root(uint32_t i) { return rootof(parent, i); }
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

// Whether run `run` touches any of `runs`, which are in order.
bool touchesany(const Run& run, const std::vector<Run>& runs) {
  const auto after = std::lower_bound(runs.begin(), runs.end(), run.first,
                                      [](const Run& r, uint16_t first) { return r.last < first; });
  return after != runs.end() && after->first <= run.last;
}

// One band of rows, labelled on its own: its runs, each run's part, and the
// parts numbered that go on into the rows above or below the band or hold
// the seed.
class Band {
 public:
  void label(const uint8_t* bytes, uint32_t width, uint32_t height, uint32_t r0, uint32_t r1,
             uint8_t old) {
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
    parts_ = 0;
    for (size_t i = 0; i < runs_.size(); i++) {
      root_[i] = root_[root_[i]];
      parts_ += root_[i] == i ? 1 : 0;
    }
    // The rows next to the band, for which of its edge runs go on.
    above_.clear();
    below_.clear();
    if (r0 > 0) rowruns(bytes + static_cast<size_t>(r0 - 1) * width, width, old, above_);
    if (r1 < height) rowruns(bytes + static_cast<size_t>(r1) * width, width, old, below_);
    r0_ = r0;
  }

  // Numbers from `next` on, in a fixed order, the parts that go on into the
  // rows above or below the band or hold the seed's column in its row
  // `seedrow` (NONE when the seed lies elsewhere).
  void number(uint32_t& next, uint32_t seedrow, uint32_t seedcol) {
    const uint32_t first = next;
    number_.assign(runs_.size(), NONE);
    const auto give = [&](size_t run) {
      uint32_t& id = number_[root_[run]];
      if (id == NONE) id = next++;
      return id;
    };
    for (size_t i = rowstart_.front(); i < rowstart_[1]; i++) {
      if (touchesany(runs_[i], above_)) give(i);
    }
    for (size_t i = rowstart_[rows() - 1]; i < runs_.size(); i++) {
      if (touchesany(runs_[i], below_)) give(i);
    }
    seed_ = NONE;
    if (seedrow != NONE) {
      const size_t row = seedrow - r0_;
      for (size_t i = rowstart_[row]; i < rowstart_[row + 1]; i++) {
        if (runs_[i].first <= seedcol && seedcol <= runs_[i].last) seed_ = give(i);
      }
    }
    numbered_ = next - first;
  }

  // Whether every part of the band has a number.
  bool allnumbered() const { return numbered_ == parts_; }

  uint32_t seed() const { return seed_; }
  size_t rows() const { return rowstart_.size() - 1; }
  // The runs of row `r` of the band that go on out of it, and the numbers
  // of their parts.
  void edge(size_t r, std::vector<Run>& runs, std::vector<uint32_t>& parts) const {
    runs.clear();
    parts.clear();
    for (size_t i = rowstart_[r]; i < rowstart_[r + 1]; i++) {
      const uint32_t part = number_[root_[i]];
      if (part == NONE) continue;
      runs.push_back(runs_[i]);
      parts.push_back(part);
    }
  }

  // Marks the runs of the parts whose numbers `inregion` holds.
  void mark(uint8_t* bytes, uint32_t width, const uint8_t* inregion) {
    for (uint32_t& id : number_) id = id != NONE && inregion[id] != 0 ? 1 : 0;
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
  std::vector<Run> above_;        // the runs of the rows next to the band
  std::vector<Run> below_;
  uint32_t r0_ = 0;
  uint32_t seed_ = NONE;
  size_t parts_ = 0;     // the band's parts
  size_t numbered_ = 0;  // how many of them have a number
};

// Marks every member pixel of the rows [r0, r1), sixteen at a time: for a
// band whose parts all belong to the region.
void markmembers(uint8_t* bytes, uint32_t width, uint32_t r0, uint32_t r1, uint8_t old) {
  uint8_t* at = bytes + static_cast<size_t>(r0) * width;
  uint8_t* const end = bytes + static_cast<size_t>(r1) * width;
  for (; at + 16 <= end; at += 16) {
    Bytes16 v;
    std::memcpy(&v, at, sizeof v);
    const Bytes16 member = (v == old) | (v > 15);
    v = (v & ~member) | (member & REGION_MARK);
    std::memcpy(at, &v, sizeof v);
  }
  for (; at < end; at++) {
    if (*at == old || *at > 15) *at = REGION_MARK;
  }
}

// What the first pass keeps of a band for the second: the numbers its parts
// took within its share and whether they are all its parts.
struct BandParts {
  uint32_t first = 0;
  uint32_t count = 0;
  bool whole = false;
};

// A share of the bands, worked in order by one thread: the first pass joins
// the parts of its bands where one band meets the next and keeps the edges of
// the share for the joins between shares.
struct Share {
  uint32_t firstband = 0;
  uint32_t endband = 0;
  Forest parts;  // numbered from 0 within the share
  uint32_t seed = NONE;
  std::vector<Run> top;
  std::vector<uint32_t> topparts;
  std::vector<Run> bottom;
  std::vector<uint32_t> bottomparts;
  std::vector<BandParts> bands;  // per band of the share
  uint32_t offset = 0;           // the number of its first part among all the shares
};

// Runs work(share) for every share, each on a thread of its own as far as
// threads can be had, the rest here.
template <typename Work>
void workshares(std::vector<Share>& shares, Work work) {
  std::vector<std::thread> helpers;
  for (size_t s = 1; s < shares.size(); s++) {
    try {
      helpers.emplace_back(work, std::ref(shares[s]));
    } catch (const std::system_error&) {
      break;
    }
  }
  // The shares without a thread are worked here, after the first.
  work(shares[0]);
  for (size_t s = helpers.size() + 1; s < shares.size(); s++) work(shares[s]);
  for (std::thread& helper : helpers) helper.join();
}

// The picture in bands, and the passes over them.
class Marker {
 public:
  Marker(uint8_t* bytes, uint32_t width, uint32_t height, uint32_t seed, uint8_t old)
      : bytes_(bytes),
        width_(width),
        height_(height),
        old_(old),
        bandrows_(std::max<uint32_t>(1, BAND_PIXELS / width)),
        seedrow_(seed / width),
        seedcol_(seed % width) {
    const uint32_t bands = (height + bandrows_ - 1) / bandrows_;
    const uint32_t cores = std::max(1u, std::thread::hardware_concurrency());
    shares_.resize(std::min({SHARES, cores, bands}));
    for (size_t s = 0; s < shares_.size(); s++) {
      shares_[s].firstband = static_cast<uint32_t>(uint64_t{bands} * s / shares_.size());
      shares_[s].endband = static_cast<uint32_t>(uint64_t{bands} * (s + 1) / shares_.size());
    }
  }

  // The first pass: each share joins its own bands.
  void joinbands() {
    workshares(shares_, [&](Share& share) {
      std::vector<Run> top;
      std::vector<uint32_t> topparts;
      eachband(share, [&](const Band& band, uint32_t b, uint32_t next) {
        const auto first = static_cast<uint32_t>(share.parts.parent.size());
        share.bands.push_back({first, next - first, band.allnumbered()});
        while (share.parts.parent.size() < next) share.parts.add();
        if (band.seed() != NONE) share.seed = band.seed();
        band.edge(0, top, topparts);
        if (b == share.firstband) {
          share.top = top;
          share.topparts = topparts;
        } else {
          joinrows(share.bottom.data(), share.bottom.size(), top.data(), top.size(), share.parts,
                   [&](bool up, size_t k) { return up ? share.bottomparts[k] : topparts[k]; });
        }
        band.edge(band.rows() - 1, share.bottom, share.bottomparts);
      });
    });
  }

  // The shares' parts in one forest, joined where one share meets the next;
  // false when the seed is no member.
  bool joinshares() {
    Forest all;
    size_t total = 0;
    for (const Share& share : shares_) total += share.parts.parent.size();
    all.parent.reserve(total);
    uint32_t seedpart = NONE;
    for (size_t s = 0; s < shares_.size(); s++) {
      Share& share = shares_[s];
      share.offset = static_cast<uint32_t>(all.parent.size());
      for (const uint32_t parent : share.parts.parent) all.parent.push_back(share.offset + parent);
      share.parts = {};
      if (share.seed != NONE) seedpart = share.offset + share.seed;
      if (s == 0) continue;
      const Share& above = shares_[s - 1];
      joinrows(above.bottom.data(), above.bottom.size(), share.top.data(), share.top.size(), all,
               [&](bool up, size_t k) {
                 return up ? above.offset + above.bottomparts[k] : share.offset + share.topparts[k];
               });
    }
    if (seedpart == NONE) return false;
    // The forest's parents come before their children, so one pass in order
    // leaves each part its root.
    inregion_.resize(all.parent.size());
    const uint32_t region = all.root(seedpart);
    for (size_t i = 0; i < all.parent.size(); i++) {
      all.parent[i] = all.parent[all.parent[i]];
      inregion_[i] = all.parent[i] == region ? 1 : 0;
    }
    return true;
  }

  // The second pass marks the region band by band: a band none of whose
  // parts belongs to it is left, a band all of whose parts do has every
  // member marked, and any other is labelled again, its parts numbered the
  // same way, and the runs of the region's parts marked.
  void mark() {
    workshares(shares_, [&](Share& share) {
      const uint8_t* const inregion = inregion_.data() + share.offset;
      Band band;
      for (uint32_t b = share.firstband; b < share.endband; b++) {
        const BandParts& parts = share.bands[b - share.firstband];
        const uint8_t* const first = inregion + parts.first;
        const auto in = static_cast<size_t>(std::count(first, first + parts.count, 1));
        const uint32_t r0 = b * bandrows_;
        const uint32_t r1 = std::min(height_, r0 + bandrows_);
        if (in == 0) continue;
        if (parts.whole && in == parts.count) {
          markmembers(bytes_, width_, r0, r1, old_);
          continue;
        }
        uint32_t next = parts.first;
        band.label(bytes_, width_, height_, r0, r1, old_);
        band.number(next, seedrow_ >= r0 && seedrow_ < r1 ? seedrow_ : NONE, seedcol_);
        band.mark(bytes_, width_, inregion);
      }
    });
  }

 private:
  // Labels the bands of a share in order, numbering their parts as `visit`
  // goes through them.
  template <typename Visit>
  void eachband(const Share& share, Visit visit) const {
    Band band;
    uint32_t next = 0;
    for (uint32_t b = share.firstband; b < share.endband; b++) {
      const uint32_t r0 = b * bandrows_;
      const uint32_t r1 = std::min(height_, r0 + bandrows_);
      band.label(bytes_, width_, height_, r0, r1, old_);
      band.number(next, seedrow_ >= r0 && seedrow_ < r1 ? seedrow_ : NONE, seedcol_);
      visit(band, b, next);
    }
  }

  uint8_t* const bytes_;
  const uint32_t width_;
  const uint32_t height_;
  const uint8_t old_;
  const uint32_t bandrows_;
  const uint32_t seedrow_;
  const uint32_t seedcol_;
  std::vector<Share> shares_;
  std::vector<uint8_t> inregion_;  // per part of all the shares, whether it is the region's
};

}  // namespace

void markregion(uint8_t* bytes, uint32_t width, uint32_t height, uint32_t seed, uint8_t old) {
  if (width == 0 || height == 0) return;
  Marker marker(bytes, width, height, seed, old);
  marker.joinbands();
  if (marker.joinshares()) marker.mark();
}
