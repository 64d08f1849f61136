#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "store/buffer.h"
#include "store/history.h"
#include "store/historyrecord.h"
#include "store/involution.h"

// The operations kept as exact steps change every pixel in place and keep
// no bytes. While one runs, the record at the history file's end (where the
// next step's records begin, and where a later run looks for the step under
// way) names the band being changed and holds its old bytes, written through
// a shared mapping of the file: a copy of a band that stays in the cache, no
// call of the system. Two slots take turns, so that the record always names
// a band whose old bytes are whole. A run ended at any moment leaves every
// band before the named one done, those after it as they were.

namespace {

// The bytes of a band (at least one row).
constexpr size_t BAND_BYTES = 16 << 10;

// Keeps the compiler from moving the writes of the picture and of the
// record past each other; a run ended by a signal has done every write
// before the moment it stopped and none after.
void inorder() {
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

void field(uint8_t* head, size_t offset, uint32_t value) {
  inorder();
  std::memcpy(head + offset, &value, sizeof value);
  inorder();
}

// Copies the rows of band `row` (and for MIRRORROWS its mirror rows) between
// the picture and a slot; `back` puts the slot's bytes into the picture.
void copyband(Involution op, uint8_t* bytes, uint32_t w, uint32_t h, uint32_t row, uint32_t count,
              uint8_t* slot, bool back) {
  const size_t n = static_cast<size_t>(count) * w;
  uint8_t* upper = bytes + static_cast<size_t>(row) * w;
  back ? std::memcpy(upper, slot, n) : std::memcpy(slot, upper, n);
  if (op != Involution::MIRRORROWS) return;
  uint8_t* lower = bytes + static_cast<size_t>(h - row - count) * w;
  back ? std::memcpy(lower, slot + n, n) : std::memcpy(slot + n, lower, n);
}

size_t slotbytes(Involution op, uint32_t band, uint32_t w) {
  return static_cast<size_t>(band) * w * (op == Involution::MIRRORROWS ? 2 : 1);
}

}  // namespace

void History::runexact(Buffer& picture, Involution op) {
  const bool finishing = exactfinishing_;
  exactfinishing_ = false;
  const uint32_t w = picture.width;
  const uint32_t h = picture.height;
  const uint32_t rows = involutionrows(op, h);
  if (w == 0 || rows == 0) return;
  uint8_t* bytes = picture.writablerows(0, h);
  const uint32_t band = static_cast<uint32_t>(std::clamp<size_t>(BAND_BYTES / w, 1, rows));
  const size_t slot = slotbytes(op, band, w);
  const uint64_t need = tail_ + sizeof(Record) + 2 * slot;
  const long page = sysconf(_SC_PAGESIZE);
  const uint64_t from = tail_ - tail_ % static_cast<uint64_t>(page > 0 ? page : 4096);
  void* map = MAP_FAILED;
  const uint64_t size = filesize_;
  if (!recording_ && makefile() && roomfor(tail_, need - tail_) &&
      (need <= filesize_ || ftruncate(fd_, static_cast<off_t>(need)) == 0)) {
    filesize_ = std::max(filesize_, need);
    map = mmap(nullptr, need - from, PROT_READ | PROT_WRITE, MAP_SHARED, fd_,
               static_cast<off_t>(from));
  }
  if (map == MAP_FAILED) {
    involute(op, bytes, w, h, 0, rows);
  } else {
    uint8_t* head = static_cast<uint8_t*>(map) + (tail_ - from);
    uint8_t* slots = head + sizeof(Record);
    field(head, offsetof(Record, kind), 0);
    const Record r{0, static_cast<uint32_t>(op) | (finishing ? FINISHING : 0), 0, 0, w, band};
    std::memcpy(head, &r, sizeof r);
    for (uint32_t row = 0; row < rows; row += band) {
      const uint32_t count = std::min(band, rows - row);
      copyband(op, bytes, w, h, row, count, slots + (row / band % 2) * slot, false);
      field(head, offsetof(Record, row), row);
      if (row == 0) field(head, offsetof(Record, kind), EXACT);
      involute(op, bytes, w, h, row, count);
    }
    field(head, offsetof(Record, kind), 0);
    munmap(map, need - from);
  }
  if (filesize_ > size && ftruncate(fd_, static_cast<off_t>(std::max(size, tail_))) == 0) {
    filesize_ = std::max(size, tail_);
  }
}

// Takes the picture back to where the history says it is from the record of
// an exact operation under way at `at`: the named band gets its old bytes,
// then the bands before it are taken back, or for one the history counts as
// done, the bands from it on are done.
bool History::recoverexact(uint64_t at, const Record& r, Buffer* picture) {
  const auto op = static_cast<Involution>(r.which & ~FINISHING);
  const uint32_t w = picture->width;
  const uint32_t h = picture->height;
  if (op != Involution::REVERSEROWS && op != Involution::MIRRORROWS &&
      op != Involution::INVERTVALUES) {
    return false;
  }
  const uint32_t rows = involutionrows(op, h);
  if (r.width != w || r.height == 0 || r.row >= rows || r.row % r.height != 0) return false;
  const uint32_t count = std::min(r.height, rows - r.row);
  const size_t slot = slotbytes(op, r.height, w);
  std::unique_ptr<uint8_t[]> kept(new (std::nothrow) uint8_t[slot]);
  if (kept == nullptr || !get(at + sizeof r + (r.row / r.height % 2) * slot, kept.get(), slot)) {
    return false;
  }
  uint8_t* bytes = picture->data();
  copyband(op, bytes, w, h, r.row, count, kept.get(), true);
  if ((r.which & FINISHING) != 0) {
    involute(op, bytes, w, h, r.row, rows - r.row);
  } else {
    involute(op, bytes, w, h, 0, r.row);
  }
  return true;
}
