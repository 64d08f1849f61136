#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/regionmark.h"
#include "canvas/viewwindow.h"
#include "device/mouse.h"
#include "platform/bytes16.h"
#include "platform/graphics.h"
#include "platform/pacing.h"
#include "store/buffer.h"

// Scanline flood fills without a stack or a queue: the pixels still to visit
// carry a marker value in the picture's own bytes, where a scanline fill
// would keep its seeds on a stack, and the picture is swept again and again
// until no marker is left. Every painted pixel's old-coloured
// neighbours are marked, so exactly the 4-connected region of the seed's
// colour is painted, whatever the order of the visits.
//
// A visit paints the whole horizontal run of the region through the marker
// at once and marks the old-coloured pixels above and below the run. The
// sweeps go down and up in turn: marks ahead of a sweep are reached by that
// same sweep, those behind it by the next, so a corridor costs a sweep only
// where it turns back vertically. Each row keeps which of its 64 stretches
// of columns may hold a marker, and a sweep looks only at rows with markers
// and only within those stretches, so a corridor that winds round the
// picture costs little more than its own pixels, even where a row holds
// marks at both ends. The flags cost eight bytes per picture row, whatever
// the size of the region.
//
// A corridor that winds round the picture still takes a sweep for each of
// its turns, each over the rows it spans. So a fill whose sweeps have cost
// about a pass over a good part of the picture stops and leaves the region to
// markregion, whose time goes with the picture's pixels whatever the
// region's shape: the runs painted so far are marked again as members of the
// region, the region is found from the seed once more and marked, and the
// marked pixels are painted sixteen at a time: those of the rows the view
// does not show on markregion's threads as it finishes with their rows, those
// of the view's rows once it is done. Where the labelling cannot have its
// memory it changes nothing, and the sweeps go on without a limit.
//
// The simple version, the sweeps alone, takes 582 ms instead of 17 for the
// spiral corridor of 8000 x 8000 (pixra-micro, FillInput/spiral/8000), and
// grows with the square of the side, a sweep for each turn; on the open
// region both take 15 ms, the sweeps finishing within their budget.

namespace {

constexpr uint8_t TO_VISIT = 16;
constexpr uint8_t VISITED = REGION_MARK;
constexpr uint32_t NO_ROW = UINT32_MAX;
// The work a fill may spend in its sweeps before the labelling takes
// over: a run visited counts one, a row a sweep passes over an eighth, and
// the fill may spend a 512th of the picture's pixels, or 1024.
constexpr uint64_t WORK_SHARE = 512;
constexpr uint64_t LEAST_WORK = 1024;
constexpr uint32_t ROWS_PER_WORK = 8;
// The budget of sweeps that go on to the end, which note no runs for the
// labelling.
constexpr uint64_t NO_BUDGET = UINT64_MAX;

// The first byte of `value` in [at, end), or nullptr. Marks often follow one
// another, so the byte at hand is looked at before a search.
uint8_t* findmark(uint8_t* at, const uint8_t* end, uint8_t value) {
  if (at >= end) return nullptr;
  if (*at == value) return at;
  return static_cast<uint8_t*>(std::memchr(at, value, end - at));
}

// Which stretches of a row's columns may hold a marker: bit c stands for the
// columns c << shift up to the next stretch, and 64 stretches cover the row.
struct Stretches {
  int shift = 0;

  explicit Stretches(uint32_t width) {
    while ((static_cast<uint64_t>(64) << shift) < width) shift++;
  }
  // The flags of the columns `from` ... `to`.
  uint64_t flags(uint32_t from, uint32_t to) const {
    const uint32_t first = from >> shift;
    const uint32_t last = to >> shift;
    const uint64_t upto = last == 63 ? ~uint64_t{0} : (uint64_t{1} << (last + 1)) - 1;
    return upto & ~((uint64_t{1} << first) - 1);
  }
  // The flags of the stretch of `column` and of those after it.
  uint64_t onwards(uint32_t column) const { return ~uint64_t{0} << (column >> shift); }
};

bool anyset(Bytes16 v) {
  uint64_t halves[2];
  std::memcpy(halves, &v, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

// Marks the `old`-coloured pixels of row[first ... last], sixteen at a time
// while there are as many left; true if there were any.
bool markrun(uint8_t* row, uint32_t first, uint32_t last, uint8_t old) {
  Bytes16 any = {};
  uint32_t c = first;
  for (; c + 16 <= last + 1; c += 16) {
    Bytes16 v;
    std::memcpy(&v, row + c, sizeof v);
    const Bytes16 hit = v == old;  // all ones where the byte is `old`
    any |= hit;
    v = (v & ~hit) | (hit & TO_VISIT);
    std::memcpy(row + c, &v, sizeof v);
  }
  bool marked = anyset(any);
  for (; c <= last; c++) {
    if (row[c] != old) continue;
    row[c] = TO_VISIT;
    marked = true;
  }
  return marked;
}

// The last column of the run of `old` or marked pixels that goes right from
// column `last` of a row `width` pixels wide.
uint32_t runend(const uint8_t* row, uint32_t last, uint32_t width, uint8_t old) {
  for (; last + 16 < width; last += 16) {
    Bytes16 v;
    std::memcpy(&v, row + last + 1, sizeof v);
    if (anyset((v != old) & (v != TO_VISIT))) break;
  }
  while (last + 1 < width && (row[last + 1] == old || row[last + 1] == TO_VISIT)) last++;
  return last;
}

// One flood fill of the 4-connected region of `old`-coloured pixels:
// `visit(row, first, last)` gives the pixels of a run of the region their
// final values, which are neither `old` nor a marker. The marks are written
// through the store's bytes for writing, as the visits are; the
// labelling, which may write any row, takes all of them.
template <typename Visit>
class Flood {
 public:
  Flood(Buffer& store, uint32_t width, uint32_t height, uint8_t old, Visit& visit)
      : store_(store),
        bytes_(store.data()),
        width_(width),
        height_(height),
        old_(old),
        visit_(visit),
        stretches_(width),
        marks_(height),
        budget_(std::max(LEAST_WORK, static_cast<uint64_t>(width) * height / WORK_SHARE)) {}

  // Marks and visits the region reached from index `k`.
  // True when every run was visited; false when the region was marked
  // VISITED instead, the runs visited before included, and `marked` told of
  // its rows as they were done.
  bool run(uint32_t k, const MarkedRows& marked) {
    if (sweep(k)) return true;
    handover();
    if (markregion(store_.writablerows(0, height_), width_, height_, k, old_, marked)) {
      return false;
    }
    resume();
    return true;
  }

 private:
  struct Run {
    uint32_t first;
    uint32_t last;
  };
  struct RowRun {
    uint32_t row;
    Run run;
  };

  // The sweeps from index `k`; false when they have spent the budget.
  bool sweep(uint32_t k) {
    // The first mark goes on the top pixel of the seed's vertical run.
    while (k >= width_ && bytes_[k - width_] == old_) k -= width_;
    store_.writable(k / width_, k % width_, k % width_)[k % width_] = TO_VISIT;
    marks_[k / width_] = stretches_.flags(k % width_, k % width_);
    lo_ = k / width_;
    hi_ = lo_;
    return sweeps();
  }

  // Sweeps the rows [lo_, hi_] and goes on while marks are left behind;
  // false when they have spent the budget.
  bool sweeps() {
    for (;;) {
      behindlo_ = NO_ROW;
      behindhi_ = 0;
      if (down_) {
        for (uint32_t r = lo_; r <= hi_ && work_ <= budget_; r++) sweeprow(r);
      } else {
        for (uint32_t r = hi_ + 1; r-- > lo_ && work_ <= budget_;) sweeprow(r);
      }
      work_ += (hi_ - lo_ + 1) / ROWS_PER_WORK;
      if (work_ > budget_) return false;
      if (behindlo_ == NO_ROW) return true;
      lo_ = behindlo_;
      hi_ = behindhi_;
      down_ = !down_;
    }
  }

  // Marks the runs visited so far as members of the region again, for the
  // labelling, and forgets them.
  void handover() {
    for (const RowRun& v : visited_) {
      std::memset(bytes_ + static_cast<size_t>(v.row) * width_ + v.run.first, VISITED,
                  v.run.last - v.run.first + 1);
    }
    visited_ = {};
  }

  // Without the memory for the labelling, which has changed no pixel,
  // the runs handed over to it are visited again, their pixels taking their
  // final values, and the sweeps go on from the marks left, without a budget
  // and without noting the runs visited.
  void resume() {
    for (uint32_t r = 0; r < height_; r++) {
      const uint8_t* row = bytes_ + static_cast<size_t>(r) * width_;
      for (uint32_t c = 0; c < width_;) {
        const auto* mark = static_cast<const uint8_t*>(std::memchr(row + c, VISITED, width_ - c));
        if (mark == nullptr) break;
        uint32_t first = static_cast<uint32_t>(mark - row);
        uint32_t last = first;
        while (last + 1 < width_ && row[last + 1] == VISITED) last++;
        visit_(r, first, last);
        c = last + 1;
      }
    }
    budget_ = NO_BUDGET;
    lo_ = NO_ROW;
    hi_ = 0;
    for (uint32_t r = 0; r < height_; r++) {
      if (marks_[r] == 0) continue;
      lo_ = std::min(lo_, r);
      hi_ = r;
    }
    if (lo_ != NO_ROW) sweeps();
  }

  // Keeps a visited run for the labelling. Without the memory to keep
  // it, the sweeps go on without a budget instead, as after a labelling
  // that could not have its memory.
  void keep(const RowRun& run) {
    try {
      visited_.push_back(run);
    } catch (const std::bad_alloc&) {
      budget_ = NO_BUDGET;
      visited_ = {};
    }
  }

  // Notes marks set in `row` between the columns `from` and `to`: a row
  // ahead of the sweep widens the present sweep, one behind it the next.
  void noted(uint32_t row, uint32_t from, uint32_t to, bool ahead) {
    marks_[row] |= stretches_.flags(from, to);
    if (!ahead) {
      behindlo_ = std::min(behindlo_, row);
      behindhi_ = std::max(behindhi_, row);
    } else if (down_) {
      hi_ = std::max(hi_, row);
    } else {
      lo_ = std::min(lo_, row);
    }
  }

  // Visits the run through the marker in `column` of row `r` and marks the
  // old-coloured pixels above and below it.
  Run visitrun(uint32_t r, uint8_t* row, uint32_t column) {
    uint32_t first = column;
    while (first > 0 && (row[first - 1] == old_ || row[first - 1] == TO_VISIT)) first--;
    const uint32_t last = runend(row, column, width_, old_);
    visit_(r, first, last);
    if (budget_ != NO_BUDGET) keep({r, {first, last}});
    work_++;
    if (r > 0 && markrun(store_.writable(r - 1, first, last), first, last, old_)) {
      noted(r - 1, first, last, !down_);
    }
    if (r + 1 < height_ && markrun(store_.writable(r + 1, first, last), first, last, old_)) {
      noted(r + 1, first, last, down_);
    }
    return {first, last};
  }

  // Visits every run through a marker of row `r`, looking only in the
  // stretches flagged for it.
  void sweeprow(uint32_t r) {
    uint64_t flagged = marks_[r];
    if (flagged == 0) return;
    marks_[r] = 0;
    uint8_t* const row = bytes_ + static_cast<size_t>(r) * width_;
    uint32_t done = 0;  // the columns before it belong to runs visited here
    int visits = 0;
    while (flagged != 0) {
      const uint32_t stretch = static_cast<uint32_t>(std::countr_zero(flagged));
      flagged &= flagged - 1;
      const uint32_t from = std::max(stretch << stretches_.shift, done);
      const uint8_t* const end = row + std::min((stretch + 1) << stretches_.shift, width_);
      for (uint8_t* at = row + from; (at = findmark(at, end, TO_VISIT)) != nullptr;) {
        const Run run = visitrun(r, row, static_cast<uint32_t>(at - row));
        visits += static_cast<int>(run.last - run.first + 1);
        done = run.last + 1;
        at = row + done;
        flagged &= stretches_.onwards(run.last);
      }
    }
    drawtick(visits);
  }

  Buffer& store_;
  uint8_t* const bytes_;
  const uint32_t width_;
  const uint32_t height_;
  const uint8_t old_;
  Visit& visit_;
  const Stretches stretches_;
  std::vector<uint64_t> marks_;  // per row, the stretches that may hold a marker
  uint64_t budget_;
  uint64_t work_ = 0;
  std::vector<RowRun> visited_;  // the runs visited, while there is a budget
  // The rows the present sweep runs over, its direction, and the rows marked
  // behind it, for the next sweep.
  uint32_t lo_ = 0;
  uint32_t hi_ = 0;
  bool down_ = true;
  uint32_t behindlo_ = NO_ROW;
  uint32_t behindhi_ = 0;
};

// Gives each VISITED pixel of a row the value that `paint` holds at its
// column, sixteen at a time.
void paintmarked(uint8_t* row, const uint8_t* paint, uint32_t width) {
  uint32_t c = 0;
  for (; c + 16 <= width; c += 16) {
    Bytes16 v;
    Bytes16 p;
    std::memcpy(&v, row + c, sizeof v);
    std::memcpy(&p, paint + c, sizeof p);
    const Bytes16 marked = v == VISITED;
    v = (v & ~marked) | (p & marked);
    std::memcpy(row + c, &v, sizeof v);
  }
  for (; c < width; c++) {
    if (row[c] == VISITED) row[c] = paint[c];
  }
}

// Paints the VISITED pixels of the rows `first` ... `last`:
// `paintrow(r, paint)` fills `paint` with the values of row r's pixels, the
// view shows those it holds, and the picture takes them.
template <typename PaintRow>
void paintmarkedrows(Canvas& canvas, uint32_t first, uint32_t last, PaintRow paintrow) {
  const uint32_t width = canvas.width();
  std::vector<uint8_t> paint(width);
  const ViewWindow view(canvas);
  const uint8_t* const bytes = canvas.buffer()->data();
  for (uint32_t r = first; r <= last; r++) {
    const uint8_t* marks = bytes + static_cast<size_t>(r) * width;
    const void* firstmark = std::memchr(marks, VISITED, width);
    if (firstmark == nullptr) continue;
    const void* lastmark = memrchr(marks, VISITED, width);
    uint8_t* row = canvas.buffer()->writable(
        r, static_cast<uint32_t>(static_cast<const uint8_t*>(firstmark) - marks),
        static_cast<uint32_t>(static_cast<const uint8_t*>(lastmark) - marks));
    paintrow(r, paint.data());
    if (view.showsrow(r)) {
      for (uint32_t c = view.col0; c < view.col1; c++) {
        if (row[c] == VISITED) view.show(c, r, paint[c]);
      }
    }
    paintmarked(row, paint.data(), width);
  }
}

// Paints the VISITED pixels of the rows [first, end) that the view does not
// show, as paintmarkedrows does, laying out each row's paint in `paint`. For
// the labelling, on its threads: it writes those rows' bytes and nothing
// else, and the labelling has made every row writable.
template <typename PaintRow>
void paintunshown(uint8_t* bytes, uint32_t width, const ViewWindow& view, uint32_t first,
                  uint32_t end, uint8_t* paint, const PaintRow& paintrow) {
  for (uint32_t r = first; r < end; r++) {
    if (view.showsrow(r)) continue;
    uint8_t* row = bytes + static_cast<size_t>(r) * width;
    paintrow(r, paint);
    paintmarked(row, paint, width);
  }
}

// Floods the region from index `k` with `visit`, or hands it to the
// labelling, which leaves the pixels of the rows the view does not show painted
// with paintrow's values and those of the view's rows VISITED; false then.
template <typename Visit, typename PaintRow>
bool flood(Canvas& canvas, uint32_t k, Visit& visit, const PaintRow& paintrow) {
  const ViewWindow view(canvas);
  uint8_t* const bytes = canvas.buffer()->data();
  const uint32_t width = canvas.width();
  const MarkedRows painted = [&](uint32_t first, uint32_t end, uint8_t* paint) {
    paintunshown(bytes, width, view, first, end, paint, paintrow);
  };
  return Flood(*canvas.buffer(), width, canvas.height(), bytes[k], visit).run(k, painted);
}

// Paints the VISITED pixels of the view's rows, after a labelling.
template <typename PaintRow>
void paintshown(Canvas& canvas, const PaintRow& paintrow) {
  const ViewWindow view(canvas);
  if (view.row1 > view.row0) paintmarkedrows(canvas, view.row0, view.row1 - 1, paintrow);
}

// The seed's picture index, or NO_ROW when the pressed point lies beyond the
// picture (the callers press only on picture pixels).
uint32_t seedindex(const Canvas& canvas, unsigned long x, unsigned long y) {
  const Point p = canvas.topicture(static_cast<int>(x), static_cast<int>(y));
  const uint32_t column = canvas.column(p.x);
  const uint32_t row = canvas.row(p.y);
  if (column >= canvas.width() || row >= canvas.height()) return NO_ROW;
  return row * canvas.width() + column;
}

}  // namespace

void Canvas::fill(unsigned long x, unsigned long y, int color) {
  hidemouse();
  const uint32_t k = seedindex(*this, x, y);
  const uint8_t* bytes = buffer()->data();
  if (k == NO_ROW || bytes[k] == static_cast<uint8_t>(color)) {
    showmouse();
    return;
  }
  const ViewWindow view(*this);
  auto paint = [&](uint32_t r, uint32_t first, uint32_t last) {
    std::memset(buffer()->writable(r, first, last) + first, color, last - first + 1);
    if (!view.showsrow(r)) return;
    for (uint32_t c = std::max(first, view.col0); c <= last && c < view.col1; c++) {
      view.show(c, r, color);
    }
  };
  const auto paintrow = [&](uint32_t, uint8_t* row) { std::memset(row, color, width()); };
  if (!flood(*this, k, paint, paintrow)) paintshown(*this, paintrow);
  showmouse();
}

// The region is marked completely before any of it is painted, so selection
// pixels that happen to have the old colour are not taken into it again. A
// selection without pixels has no pattern, as for the pattern colour.
void Canvas::patternfill(unsigned long x, unsigned long y, int) {
  if (selection == nullptr || selection->width == 0 || selection->height == 0) return;
  hidemouse();
  const uint32_t k = seedindex(*this, x, y);
  if (k == NO_ROW) {
    showmouse();
    return;
  }
  uint32_t firstrow = height();
  uint32_t lastrow = 0;
  auto visit = [&](uint32_t r, uint32_t first, uint32_t last) {
    std::memset(buffer()->writable(r, first, last) + first, VISITED, last - first + 1);
    firstrow = std::min(firstrow, r);
    lastrow = std::max(lastrow, r);
  };
  const uint8_t* tile = selection->data();
  const uint32_t sw = selection->width;
  const uint32_t sh = selection->height;
  // A row of the pattern: its tile's row, then the part done so far copied
  // after itself, a whole number of tiles each time.
  const auto paintrow = [&](uint32_t r, uint8_t* row) {
    const uint8_t* tilerow = tile + static_cast<size_t>(r % sh) * sw;
    std::memcpy(row, tilerow, std::min<uint32_t>(sw, width()));
    for (uint32_t done = sw; done < width(); done *= 2) {
      std::memcpy(row + done, row, std::min<uint32_t>(done, width() - done));
    }
  };
  if (flood(*this, k, visit, paintrow)) {
    paintmarkedrows(*this, firstrow, lastrow, paintrow);
  } else {
    paintshown(*this, paintrow);
  }
  showmouse();
}
