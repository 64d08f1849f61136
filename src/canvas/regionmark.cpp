#include "canvas/regionmark.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "platform/bytes16.h"
#include "platform/quietthread.h"

// The connected-component labelling of regionmark.h. Its threads pay for
// themselves: on one thread the same labelling takes 179 ms instead of 60 for
// the spiral corridor of 16000 x 16000 and 587 ms instead of 155 for the
// columns (pixra-micro, FillInput). The member pixels are found 64 at a time
// as bits, and where 64 pixels repeat those above them their runs are copied
// from the row above.

namespace {

// The pixels of a band of rows. Taller bands have fewer labels to join along
// their edges; each thread holds one band's runs.
constexpr uint32_t BAND_PIXELS = 1u << 19;
constexpr uint32_t NONE = UINT32_MAX;
// The most threads a region is found with. The bands are dealt out in chunks
// of consecutive bands, several per thread, each thread taking the next chunk
// left when it is done with one, so that the threads finish together however
// the region's runs lie and however busy the machine is.
constexpr uint32_t THREADS = 6;
constexpr uint32_t CHUNKS_PER_THREAD = 4;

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
  for (int quarter = 0; quarter < 4; quarter++) {
    Bytes16 v;
    std::memcpy(&v, at + 16 * quarter, sizeof v);
    const Bytes16 member = (v == old) | (v > 15);
    using Chars16 = char __attribute__((vector_size(16)));
    const auto bits =
        static_cast<uint32_t>(__builtin_ia32_pmovmskb128(reinterpret_cast<Chars16>(member)));
    mask |= static_cast<uint64_t>(bits) << (16 * quarter);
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

// Whether the runs among the 64 pixels of word `w` of a row's member bits
// stay within them: none goes on from the word before or into the next.
bool within(const std::vector<uint64_t>& bits, size_t w) {
  if ((bits[w] & 1) != 0 && w > 0 && (bits[w - 1] >> 63) != 0) return false;
  return (bits[w] >> 63) == 0 || w + 1 == bits.size() || (bits[w + 1] & 1) == 0;
}

// Runs of a row copied from the row above: `count` of them from run `at`,
// those from run `from`.
struct Copied {
  size_t at;
  size_t from;
  size_t count;
};

// The members of a row as bits: bit x % 64 of word x / 64 for pixel x.
void rowbits(const uint8_t* row, uint32_t width, uint8_t old, std::vector<uint64_t>& bits) {
  bits.resize((width + 63) / 64);
  for (uint32_t x = 0; x < width; x += 64) {
    bits[x / 64] = members(row + x, std::min<uint32_t>(64, width - x), old);
  }
}

// A row's member bits, and the first of its runs that begins in each 64
// pixels, with their number at the end.
struct RowBits {
  std::vector<uint64_t> bits;
  std::vector<uint32_t> first;
};

// Whether any of the pixels first ... last is a member in `bits`.
bool anyset(const uint64_t* bits, uint32_t first, uint32_t last) {
  const uint32_t w0 = first / 64;
  const uint32_t w1 = last / 64;
  const uint64_t from = ~uint64_t{0} << (first % 64);
  const uint64_t upto = ~uint64_t{0} >> (63 - last % 64);
  if (w0 == w1) return (bits[w0] & from & upto) != 0;
  if ((bits[w0] & from) != 0 || (bits[w1] & upto) != 0) return true;
  for (uint32_t w = w0 + 1; w < w1; w++) {
    if (bits[w] != 0) return true;
  }
  return false;
}

// The root of item `i` in a union-find forest of parents, halving the path on the way.
template <typename Parents>
uint32_t rootof(Parents&& parent, uint32_t i) {
  while (parent[i] != i) {
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

// A union-find forest over numbered items, each item's parent never after it.
// The parents are kept in blocks that never move: a forest grows an item at
// a time to millions of them in a winding picture, and a growing array would
// leave each smaller copy of itself behind in the allocator, worth as much
// again as the forest.
class Forest {
 public:
  uint32_t add() {
    if (size_ % BLOCK == 0) blocks_.push_back(std::make_unique_for_overwrite<uint32_t[]>(BLOCK));
    (*this)[size_] = size_;
    return size_++;
  }
  uint32_t size() const { return size_; }
  uint32_t& operator[](uint32_t i) { return blocks_[i / BLOCK][i % BLOCK]; }
  uint32_t root(uint32_t i) { return rootof(*this, i); }
  void join(uint32_t a, uint32_t b) {
    a = root(a);
    b = root(b);
    if (a != b) (*this)[std::max(a, b)] = std::min(a, b);
  }
  // Leaves every item its root: one pass in order does, as parents come first.
  void settle() {
    for (uint32_t i = 0; i < size_; i++) (*this)[i] = (*this)[(*this)[i]];
  }

 private:
  static constexpr uint32_t BLOCK = 16384;
  std::vector<std::unique_ptr<uint32_t[]>> blocks_;
  uint32_t size_ = 0;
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

// Gives the runs from `from` to `end` of a row, numbered from `here`, their
// parents: itself, or the root of the label above that it touches, joining
// the labels it touches, and counts in `labels` the labels it begins and those
// it joins. Run `i` of the row above, from which the search goes on, is the
// first that may touch them. A run's parent is never after it.
void linkrow(const Run* runs, size_t& i, size_t here, size_t from, size_t end, uint32_t* parent,
             size_t& labels) {
  for (size_t j = from; j < end; j++) {
    auto label = static_cast<uint32_t>(j);
    while (i < here && runs[i].last < runs[j].first) i++;
    for (size_t k = i; k < here && runs[k].first <= runs[j].last; k++) {
      const uint32_t root = rootof(parent, static_cast<uint32_t>(k));
      if (label == j) {
        label = root;
      } else if (root != label) {
        parent[std::max(root, label)] = std::min(root, label);
        label = std::min(root, label);
        labels--;
      }
    }
    labels += label == j ? 1 : 0;
    parent[j] = label;
  }
}

// The members of the rows next to a band as bits, empty beyond the picture.
struct Neighbours {
  std::vector<uint64_t> above;
  std::vector<uint64_t> below;
};

// One band of rows, labelled on its own: its runs, each run's label, and the
// labels numbered that go on into the rows above or below the band or hold
// the seed. The room for its runs is taken once, for the most a band holds;
// only the runs of its edge rows, and of all its rows when it is marked, are
// given their roots, and only the numbers given are cleared for the next
// band.
class Band {
 public:
  Band(uint32_t width, uint32_t rows) : width_(width), rows_(rows) {}

  // Takes the room for the runs of a band, for the most it can hold, so that
  // labelling takes no memory.
  void reserve() {
    if (runs_) return;
    const size_t most = static_cast<size_t>(rows_) * ((width_ + 1) / 2);
    runs_ = std::make_unique_for_overwrite<Run[]>(most);
    root_ = std::make_unique_for_overwrite<uint32_t[]>(most);
    number_.assign(most, NONE);
    rowstart_.reserve(rows_ + 1);
    // The numbers of the runs of the edge rows and the seed's; a copy for
    // each 64 pixels of a row.
    given_.reserve(static_cast<size_t>(width_) + 2);
    copied_.reserve((width_ + 63) / 64);
    for (RowBits& row : rowbits_) {
      row.bits.reserve((width_ + 63) / 64);
      row.first.resize((width_ + 63) / 64 + 1);
    }
  }

  // Finds the runs of the rows [r0, r1) of the picture and their labels.
  void label(const uint8_t* bytes, uint32_t r0, uint32_t r1, uint8_t old) {
    reserve();
    rowstart_.clear();
    size_t count = 0;
    labels_ = 0;
    for (uint32_t r = r0; r < r1; r++) {
      RowBits& row = rowbits_[(r - r0) % 2];
      rowbits(bytes + static_cast<size_t>(r) * width_, width_, old, row.bits);
      const size_t here = count;
      const size_t above = rowstart_.empty() ? here : rowstart_.back();
      count += findruns(row, r > r0 ? &rowbits_[(r - r0 + 1) % 2] : nullptr, above, here);
      linkruns(above, here, count);
      rowstart_.push_back(here);
    }
    rowstart_.push_back(count);
    r0_ = r0;
  }

  // Numbers from `next` on, in a fixed order, the labels that go on into the
  // rows next to the band, whose members `beside` holds, or hold the seed's
  // column in its row `seedrow` (NONE when the seed lies elsewhere).
  void number(uint32_t& next, const Neighbours& beside, uint32_t seedrow, uint32_t seedcol) {
    const uint32_t first = next;
    for (const uint32_t root : given_) number_[root] = NONE;
    given_.clear();
    settle(0);
    settle(rows() - 1);
    const auto give = [&](size_t run) {
      const uint32_t root = rootof(root_.get(), static_cast<uint32_t>(run));
      uint32_t& id = number_[root];
      if (id == NONE) {
        id = next++;
        given_.push_back(root);
      }
      return id;
    };
    const auto touching = [&](size_t row, const std::vector<uint64_t>& bits) {
      if (bits.empty()) return;
      for (size_t i = rowstart_[row]; i < rowstart_[row + 1]; i++) {
        if (anyset(bits.data(), runs_[i].first, runs_[i].last)) give(i);
      }
    };
    touching(0, beside.above);
    touching(rows() - 1, beside.below);
    seed_ = NONE;
    if (seedrow != NONE) {
      const size_t row = seedrow - r0_;
      for (size_t i = rowstart_[row]; i < rowstart_[row + 1]; i++) {
        if (runs_[i].first <= seedcol && seedcol <= runs_[i].last) seed_ = give(i);
      }
    }
    numbered_ = next - first;
  }

  // Whether every label of the band has a number.
  bool allnumbered() const { return numbered_ == labels_; }

  uint32_t seed() const { return seed_; }
  size_t rows() const { return rowstart_.size() - 1; }
  // The runs of row `r` of the band whose labels have numbers, and those numbers.
  void edge(size_t r, std::vector<Run>& runs, std::vector<uint32_t>& labels) const {
    runs.clear();
    labels.clear();
    for (size_t i = rowstart_[r]; i < rowstart_[r + 1]; i++) {
      const uint32_t label = number_[root_[i]];
      if (label == NONE) continue;
      runs.push_back(runs_[i]);
      labels.push_back(label);
    }
  }

  // Marks the runs of the labels whose numbers `inregion` holds.
  void mark(uint8_t* bytes, const uint8_t* inregion) {
    // Each run's parent comes before it, so one pass in order leaves each
    // run its root.
    for (size_t i = 0; i < rowstart_.back(); i++) root_[i] = root_[root_[i]];
    for (size_t r = 0; r < rows(); r++) {
      uint8_t* row = bytes + static_cast<size_t>(r0_ + r) * width_;
      for (size_t i = rowstart_[r]; i < rowstart_[r + 1]; i++) {
        const uint32_t id = number_[root_[i]];
        if (id == NONE || inregion[id] == 0) continue;
        std::fill(row + runs_[i].first, row + runs_[i].last + 1, REGION_MARK);
      }
    }
  }

 private:
  // Writes the runs of a row, numbered from `here`, left to right, and
  // returns how many there are. A run begins at a member after a pixel that
  // is none and ends before a pixel that is none after a member, so the
  // beginnings and the ends among 64 pixels are found apart, each by a loop
  // over the bits that stand for them. Where 64 pixels repeat those above
  // them (`upper`, its runs from `above`) and their runs stay within them in
  // both rows, the runs are copied instead, and the copy noted for linkruns.
  size_t findruns(RowBits& row, const RowBits* upper, size_t above, size_t here) {
    Run* const runs = runs_.get() + here;
    const size_t words = row.bits.size();
    copied_.clear();
    size_t begun = 0;
    size_t ended = 0;
    uint64_t carry = 0;  // 1 when the pixel before the 64 is a member
    for (size_t w = 0; w < words; w++) {
      const uint64_t mask = row.bits[w];
      const auto x = static_cast<uint32_t>(64 * w);
      row.first[w] = static_cast<uint32_t>(begun);
      if (upper != nullptr && mask == upper->bits[w] && within(row.bits, w) &&
          within(upper->bits, w)) {
        if (carry != 0) runs[ended].last = static_cast<uint16_t>(x - 1);
        const size_t from = upper->first[w];
        const size_t count = upper->first[w + 1] - from;
        std::copy_n(runs_.get() + above + from, count, runs + begun);
        if (count > 0) copied_.push_back({here + begun, above + from, count});
        begun += count;
        ended = begun;
        carry = 0;
        continue;
      }
      const uint64_t before = mask << 1 | carry;  // bit i: whether pixel i - 1 is a member
      for (uint64_t b = mask & ~before; b != 0; b &= b - 1) {
        runs[begun++].first = static_cast<uint16_t>(x + std::countr_zero(b));
      }
      for (uint64_t e = before & ~mask; e != 0; e &= e - 1) {
        runs[ended++].last = static_cast<uint16_t>(x + std::countr_zero(e) - 1);
      }
      carry = mask >> 63;
    }
    row.first[words] = static_cast<uint32_t>(begun);
    if (carry != 0) runs[ended].last = static_cast<uint16_t>(width_ - 1);
    return begun;
  }

  // Links the runs of a row, numbered from `here` to `end`, with those of the
  // row above, from `above`: a copied run takes the parent of the run it was
  // copied from, which lies in its label.
  void linkruns(size_t above, size_t here, size_t end) {
    size_t i = above;
    size_t j = here;
    for (const Copied& c : copied_) {
      linkrow(runs_.get(), i, here, j, c.at, root_.get(), labels_);
      std::copy_n(root_.get() + c.from, c.count, root_.get() + c.at);
      j = c.at + c.count;
      i = c.from + c.count;
    }
    linkrow(runs_.get(), i, here, j, end, root_.get(), labels_);
  }

  // Gives the runs of row `r` of the band their roots.
  void settle(size_t r) {
    for (size_t i = rowstart_[r]; i < rowstart_[r + 1]; i++) {
      root_[i] = rootof(root_.get(), static_cast<uint32_t>(i));
    }
  }

  const uint32_t width_;
  const uint32_t rows_;  // the most rows of a band
  std::unique_ptr<Run[]> runs_;
  std::unique_ptr<uint32_t[]> root_;  // per run, its parent, or its root once settled
  std::vector<uint32_t> number_;      // per root, the number of its label, or NONE
  std::vector<uint32_t> given_;       // the roots given numbers
  RowBits rowbits_[2];                // of the row being labelled and the row above
  std::vector<Copied> copied_;        // the runs of the row copied from the row above
  std::vector<size_t> rowstart_;      // per row, its first run; one past the last at the end
  uint32_t r0_ = 0;
  uint32_t seed_ = NONE;
  size_t labels_ = 0;    // the band's labels
  size_t numbered_ = 0;  // how many of them have a number
};

// Marks every member pixel of the rows [r0, r1), sixteen at a time: for a
// band whose labels all belong to the region.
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

// What a thread works with: a band, the members of the rows next to it, and
// a row's bytes for the one told of marked rows. All taken before the first
// pass, so that the second, which writes the picture, takes no memory.
struct Worker {
  Band band;
  Neighbours beside;
  std::vector<uint8_t> row;

  Worker(uint32_t width, uint32_t rows) : band(width, rows) {
    band.reserve();
    beside.above.reserve((width + 63) / 64);
    beside.below.reserve((width + 63) / 64);
    row.resize(width);
  }
};

// Per label of a chunk, once its forest is settled, the node that it belongs
// to, counted from 1, or 0 for none. Kept from the first pass to the second
// in two bytes a label where the chunk has too few nodes to need more, in
// place of the forest's four: a winding picture has millions of labels.
class LabelNodes {
 public:
  // From the roots of the settled forest `labels` and the sorted roots of the
  // nodes: a root comes before the labels it holds.
  void build(Forest& labels, const std::vector<uint32_t>& nodes) {
    if (nodes.size() < UINT16_MAX) {
      build(labels, nodes, narrow_);
    } else {
      build(labels, nodes, wide_);
    }
  }
  uint32_t operator[](uint32_t label) const {
    return narrow_.empty() ? wide_[label] : narrow_[label];
  }
  uint32_t size() const {
    return static_cast<uint32_t>(narrow_.empty() ? wide_.size() : narrow_.size());
  }

 private:
  template <typename Node>
  static void build(Forest& labels, const std::vector<uint32_t>& nodes, std::vector<Node>& of) {
    of.resize(labels.size());
    size_t n = 0;
    for (uint32_t p = 0; p < labels.size(); p++) {
      const uint32_t root = labels[p];
      if (root != p) {
        of[p] = of[root];
      } else if (n < nodes.size() && nodes[n] == p) {
        of[p] = static_cast<Node>(++n);
      } else {
        of[p] = 0;
      }
    }
  }

  std::vector<uint16_t> narrow_;
  std::vector<uint32_t> wide_;
};

// What the first pass keeps of a band for the second: the numbers its labels
// took within its chunk and whether they are all its labels.
struct BandLabels {
  uint32_t first = 0;
  uint32_t count = 0;
  bool whole = false;
};

// A chunk of the bands, worked in order by one thread. The first pass joins
// the labels of its bands where one band meets the next, and keeps the rows
// next to the chunk as it found them, for the second pass, which writes the
// chunk's rows while other threads work theirs, and the edges of the chunk,
// for the joins between chunks. Those joins are between nodes: the chunk's
// labels, as one, that reach its edges or hold the seed.
struct Chunk {
  uint32_t firstband = 0;
  uint32_t endband = 0;
  Forest labels;                  // numbered from 0 within the chunk, in the first pass
  LabelNodes nodeof;              // after it
  std::vector<uint8_t> inregion;  // per label, for the second pass
  uint32_t seed = NONE;
  std::vector<Run> top;
  std::vector<uint32_t> toplabels;
  std::vector<Run> bottom;
  std::vector<uint32_t> bottomlabels;
  Neighbours beside;
  std::vector<BandLabels> bands;  // per band of the chunk
  std::vector<uint32_t> nodes;    // the root of each node, in order
  uint32_t firstnode = 0;         // the number of its first node among all the chunks'

  // Takes in the next band of the chunk, labelled and numbered up to `next`:
  // its labels, and the joins of its top row with the bottom row of the band
  // before.
  void add(const Band& band, uint32_t next) {
    const uint32_t first = labels.size();
    bands.push_back({first, next - first, band.allnumbered()});
    while (labels.size() < next) labels.add();
    if (band.seed() != NONE) seed = band.seed();
    if (bands.size() == 1) {
      band.edge(0, top, toplabels);
    } else {
      std::vector<Run> runs;
      std::vector<uint32_t> runlabels;
      band.edge(0, runs, runlabels);
      joinrows(bottom.data(), bottom.size(), runs.data(), runs.size(), labels,
               [&](bool up, size_t k) { return up ? bottomlabels[k] : runlabels[k]; });
    }
    band.edge(band.rows() - 1, bottom, bottomlabels);
  }

  // Gathers the nodes, the edges' labels and the seed's, and keeps each label's
  // node in place of the forest.
  void settle() {
    labels.settle();
    nodes.clear();
    for (uint32_t& label : toplabels) nodes.push_back(label = labels[label]);
    for (uint32_t& label : bottomlabels) nodes.push_back(label = labels[label]);
    if (seed != NONE) nodes.push_back(seed = labels[seed]);
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    const auto node = [&](uint32_t label) {
      return static_cast<uint32_t>(std::lower_bound(nodes.begin(), nodes.end(), label) -
                                   nodes.begin());
    };
    for (uint32_t& label : toplabels) label = node(label);
    for (uint32_t& label : bottomlabels) label = node(label);
    if (seed != NONE) seed = node(seed);
    nodeof.build(labels, nodes);
    labels = {};
  }

  // Finds for each label whether it is the region's, from whether its node
  // is: a label of no node lies within the chunk and away from the seed.
  // Forgets the labels' nodes.
  void findregion(const uint8_t* nodein) {
    inregion.resize(nodeof.size());
    for (uint32_t p = 0; p < nodeof.size(); p++) {
      const uint32_t node = nodeof[p];
      inregion[p] = node == 0 ? 0 : nodein[firstnode + node - 1];
    }
    nodeof = {};
  }
};

// The labelling: the picture in bands, and its two passes over them.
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
    threads_ = std::min({THREADS, cores, bands});
    workers_.reserve(threads_);
    for (uint32_t t = 0; t < threads_; t++) workers_.emplace_back(width_, bandrows_);
    helpers_.resize(threads_ - 1);
    chunks_.resize(std::min(threads_ * CHUNKS_PER_THREAD, bands));
    for (size_t s = 0; s < chunks_.size(); s++) {
      chunks_[s].firstband = static_cast<uint32_t>(uint64_t{bands} * s / chunks_.size());
      chunks_[s].endband = static_cast<uint32_t>(uint64_t{bands} * (s + 1) / chunks_.size());
    }
  }

  // The first pass: each chunk joins its own bands. False when the memory
  // for it cannot be had.
  bool joinbands() {
    return workchunks(true, [&](Chunk& chunk, Worker& worker) {
      Band& band = worker.band;
      Neighbours& beside = worker.beside;
      uint32_t next = 0;
      for (uint32_t b = chunk.firstband; b < chunk.endband; b++) {
        labelband(chunk, b, band, beside, next);
        if (b == chunk.firstband) chunk.beside.above = beside.above;
        if (b + 1 == chunk.endband) chunk.beside.below = beside.below;
        chunk.add(band, next);
      }
      chunk.settle();
    });
  }

  // The chunks' nodes in one forest, joined where one chunk meets the next;
  // false when the seed is no member.
  bool joinchunks() {
    Forest all;
    uint32_t seednode = NONE;
    for (size_t s = 0; s < chunks_.size(); s++) {
      Chunk& chunk = chunks_[s];
      chunk.firstnode = all.size();
      for (size_t n = 0; n < chunk.nodes.size(); n++) all.add();
      if (chunk.seed != NONE) seednode = chunk.firstnode + chunk.seed;
      if (s == 0) continue;
      const Chunk& above = chunks_[s - 1];
      joinrows(above.bottom.data(), above.bottom.size(), chunk.top.data(), chunk.top.size(), all,
               [&](bool up, size_t k) {
                 return up ? above.firstnode + above.bottomlabels[k]
                           : chunk.firstnode + chunk.toplabels[k];
               });
    }
    if (seednode == NONE) return false;
    const uint32_t region = all.root(seednode);
    all.settle();
    nodein_.resize(all.size());
    for (uint32_t n = 0; n < all.size(); n++) nodein_[n] = all[n] == region ? 1 : 0;
    return true;
  }

  // Finds for each label of each chunk whether it is the region's. False when
  // the memory for it cannot be had.
  bool findregion() {
    return workchunks(true, [&](Chunk& chunk, Worker&) { chunk.findregion(nodein_.data()); });
  }

  // The second pass marks the region band by band: a band none of whose
  // labels belongs to it is left, a band all of whose labels do has every
  // member marked, and any other is labelled again, its labels numbered the
  // same way, and the runs of the region's labels marked. The rows of a band
  // are told of once it is marked but for its last, which the next band of
  // the chunk reads, told of after that band.
  void mark(const MarkedRows& marked) {
    workchunks(false, [&](Chunk& chunk, Worker& worker) {
      const std::vector<uint8_t>& inregion = chunk.inregion;
      Band& band = worker.band;
      uint32_t held = NONE;  // a row marked and not told of yet
      const auto release = [&] {
        if (held != NONE) marked(held, held + 1, worker.row.data());
        held = NONE;
      };
      for (uint32_t b = chunk.firstband; b < chunk.endband; b++) {
        const BandLabels& labels = chunk.bands[b - chunk.firstband];
        const uint8_t* const first = inregion.data() + labels.first;
        const auto in = static_cast<size_t>(std::count(first, first + labels.count, 1));
        const uint32_t r0 = b * bandrows_;
        const uint32_t r1 = std::min(height_, r0 + bandrows_);
        if (in == 0) {
          release();
          continue;
        }
        if (labels.whole && in == labels.count) {
          markmembers(bytes_, width_, r0, r1, old_);
        } else {
          uint32_t next = labels.first;
          labelband(chunk, b, band, worker.beside, next);
          band.mark(bytes_, inregion.data());
        }
        release();
        if (r1 - 1 > r0) marked(r0, r1 - 1, worker.row.data());
        held = r1 - 1;
      }
      release();
    });
  }

 private:
  // Runs work(chunk, worker) for every chunk on the threads, as many as can
  // be had, each taking the chunks one after another as they come free, with
  // a worker of its own, which it keeps for the next pass. The helpers start
  // quietly, as every thread of the program does (see startquietly). Where
  // `tight` is set, a thread that cannot have the memory for its work stops
  // the others taking chunks, and false is returned.
  template <typename Work>
  bool workchunks(bool tight, Work work) {
    std::atomic<size_t> next{0};
    std::atomic<bool> short_of_memory{false};
    const auto take = [&](Worker& worker) {
      for (size_t s = next++; s < chunks_.size() && !short_of_memory; s = next++) {
        if (!tight) {
          work(chunks_[s], worker);
          continue;
        }
        try {
          work(chunks_[s], worker);
        } catch (const std::bad_alloc&) {
          short_of_memory = true;
        }
      }
    };
    size_t started = 0;
    try {
      while (started < helpers_.size() &&
             startquietly(helpers_[started], [&, started] { take(workers_[started + 1]); })) {
        started++;
      }
    } catch (const std::bad_alloc&) {
      // No memory to hand a helper its job: the threads started take the
      // chunks, as where no more threads can be had.
    }
    take(workers_[0]);
    for (size_t h = 0; h < started; h++) helpers_[h].join();
    return !short_of_memory;
  }

  // Labels band `b` of a chunk and numbers its labels from `next` on, with
  // the members of the rows next to it in `beside`.
  void labelband(const Chunk& chunk, uint32_t b, Band& band, Neighbours& beside,
                 uint32_t& next) const {
    const uint32_t r0 = b * bandrows_;
    const uint32_t r1 = std::min(height_, r0 + bandrows_);
    neighbours(chunk, b, beside);
    band.label(bytes_, r0, r1, old_);
    band.number(next, beside, seedrow_ >= r0 && seedrow_ < r1 ? seedrow_ : NONE, seedcol_);
  }

  // The members of the rows next to band `b` of a chunk: those within the
  // chunk from the picture, those beyond it as the first pass found them.
  void neighbours(const Chunk& chunk, uint32_t b, Neighbours& beside) const {
    const uint32_t r0 = b * bandrows_;
    const uint32_t r1 = std::min(height_, r0 + bandrows_);
    beside.above.clear();
    beside.below.clear();
    if (b == chunk.firstband && !chunk.beside.above.empty()) {
      beside.above = chunk.beside.above;
    } else if (r0 > 0) {
      rowbits(bytes_ + static_cast<size_t>(r0 - 1) * width_, width_, old_, beside.above);
    }
    if (b + 1 == chunk.endband && !chunk.beside.below.empty()) {
      beside.below = chunk.beside.below;
    } else if (r1 < height_) {
      rowbits(bytes_ + static_cast<size_t>(r1) * width_, width_, old_, beside.below);
    }
  }

  uint8_t* const bytes_;
  const uint32_t width_;
  const uint32_t height_;
  const uint8_t old_;
  const uint32_t bandrows_;
  const uint32_t seedrow_;
  const uint32_t seedcol_;
  uint32_t threads_ = 1;
  std::vector<Worker> workers_;  // one a thread, the main thread's first
  std::vector<std::thread> helpers_;
  std::vector<Chunk> chunks_;
  std::vector<uint8_t> nodein_;  // per node of all the chunks, whether it is the region's
};

}  // namespace

bool markregion(uint8_t* bytes, uint32_t width, uint32_t height, uint32_t seed, uint8_t old,
                const MarkedRows& marked) {
  if (width == 0 || height == 0) return true;
  std::optional<Marker> marker;
  bool member = false;
  try {
    marker.emplace(bytes, width, height, seed, old);
    if (!marker->joinbands()) return false;
    member = marker->joinchunks();
    if (member && !marker->findregion()) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (member) marker->mark(marked);
  return true;
}
