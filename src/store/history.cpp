#include "store/history.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "platform/swapname.h"
#include "store/buffer.h"
#include "store/diskbuffer.h"
#include "store/historyrecord.h"
#include "store/livefiles.h"

namespace {

constexpr uint32_t TILE_SHIFT = 4;  // tiles of 16 x 16 pixels
constexpr uint32_t TILE = 1u << TILE_SHIFT;
// Records up to this size gather in memory and go to the file together.
constexpr size_t PENDING = 1 << 20;
// The file is read back and swapped in windows of this size.
constexpr size_t WINDOW = 8 << 20;
// A step is compared with the picture, to drop it when its writes came to
// nothing (a selection frame drawn and taken away), up to this size.
constexpr uint64_t COMPARED = 4 << 20;

// An undo or redo that has taken this long shows its progress.
constexpr std::chrono::milliseconds PROGRESS_AFTER{330};

// The share of the file system, and the most, that the history leaves free.
constexpr uint64_t RESERVE_SHARE = 8;
constexpr uint64_t RESERVE_MOST = uint64_t{1} << 30;

// The share of the memory the machine has available that a history kept in
// memory takes at most.
constexpr uint64_t MEMORY_SHARE = 4;
// The most stores the steps hold, leaving the swap file names to the
// pictures.
constexpr size_t HELD_MOST = 32;

const char* const DROPPED = "!!NO ROOM - OLDEST UNDO STEPS DROPPED!!";
const char* const LOST = "!!NO ROOM - NOTHING LEFT TO UNDO!!";
const char* const UNKEPT = "!!STEP NOT KEPT - NOTHING LEFT TO UNDO!!";
const char* const DAMAGED = "!!UNDO FILE DAMAGED - NOTHING LEFT TO UNDO!!";

// The bytes of a store, and whether they are kept in memory.
uint64_t storebytes(const Buffer* store) {
  return store != nullptr ? static_cast<uint64_t>(store->width) * store->height : 0;
}
bool inmemorystore(const Buffer* store) {
  return store != nullptr && store->diskbuffer->diskbuf[0] == '\0';
}

}  // namespace

// The history files of this process.
LiveFiles historyfiles(historyname);

// From /proc/meminfo.
uint64_t History::memoryavailable() {
  FILE* in = std::fopen("/proc/meminfo", "re");
  if (in == nullptr) return 0;
  char line[128];
  unsigned long long kib = 0;
  while (std::fgets(line, sizeof line, in) != nullptr) {
    if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1) break;
  }
  std::fclose(in);
  return static_cast<uint64_t>(kib) * 1024;
}

History::History(Available available)
    : available_(available), pending_(new (std::nothrow) uint8_t[PENDING]) {}

// The file is made with the first step kept, so that a run without one
// leaves the directory as it was throughout.
bool History::openfile() {
  if (fd_ >= 0 || triedfile_) return fd_ >= 0;
  triedfile_ = true;
  for (int slot = 0; slot < LiveFiles::NAMES && fd_ < 0; slot++) {
    if (historyfiles.taken(slot)) continue;
    const int fd = historyfiles.take(slot);
    if (fd < 0) continue;
    fd_ = fd;
    slot_ = slot;
    historyname(slot, name_);
  }
  if (fd_ < 0) fd_ = memfd_create("pixra-undo", MFD_CLOEXEC);
  if (fd_ >= 0) writeheader();
  return fd_ >= 0;
}

History::~History() {
  // A file kept for a later run (moved away at the ending) is left as it is.
  if (fd_ >= 0 && slot_ >= 0 && !historyfiles.taken(slot_)) {
    close(fd_);
    fd_ = -1;
  }
  clear();
  if (fd_ < 0) return;
  if (slot_ >= 0) historyfiles.give(slot_);
  close(fd_);
}

void History::removeall() {
  historyfiles.giveall();
}

std::vector<std::string> History::livenames() {
  return historyfiles.names();
}

bool History::moveall(int to) {
  return historyfiles.moveall(to);
}

bool History::ishistoryfile(unsigned long dev, unsigned long ino) {
  return historyfiles.holds(dev, ino);
}

const char* History::notice() {
  const char* text = notice_;
  notice_ = nullptr;
  return text;
}

uint64_t History::footprint() const {
  uint64_t held = storebytes(changedfrom_.get());
  for (const Step& s : steps_) held += storebytes(s.store[0].get()) + storebytes(s.store[1].get());
  return held + filebytes();
}

// The bytes the file takes, the holes of the steps dropped not counted.
uint64_t History::filebytes() const {
  struct stat st;
  if (fd_ < 0 || fstat(fd_, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_blocks) * 512;
}

// The bytes of the history in memory: the file made there, and the stores
// held that have no swap file.
uint64_t History::inmemory() const {
  uint64_t n = slot_ < 0 ? filebytes() : 0;
  if (inmemorystore(changedfrom_.get())) n += storebytes(changedfrom_.get());
  for (const Step& s : steps_) {
    for (const auto& store : s.store) {
      if (inmemorystore(store.get())) n += storebytes(store.get());
    }
  }
  return n;
}

// Whether `n` more bytes in memory leave the history within its share of
// the memory available, its own bytes counted as available.
bool History::memoryfor(uint64_t n) const {
  const uint64_t used = inmemory();
  return used + n == 0 || used + n <= (available_() + used) / MEMORY_SHARE;
}

// Whether the stores the steps hold leave the pictures their names, the
// file system of the current directory its eighth and the memory its share.
bool History::heldroom() const {
  size_t held = 0;
  size_t ondisk = 0;
  for (const Step& s : steps_) {
    for (const auto& store : s.store) {
      held += store != nullptr;
      ondisk += store != nullptr && !inmemorystore(store.get());
    }
  }
  if (held > HELD_MOST || !memoryfor(0)) return false;
  struct statvfs fs;
  if (ondisk == 0 || statvfs(".", &fs) != 0 || fs.f_blocks == 0) return true;
  const uint64_t total = static_cast<uint64_t>(fs.f_blocks) * fs.f_frsize;
  const uint64_t free = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
  return free >= std::min<uint64_t>(total / RESERVE_SHARE, RESERVE_MOST);
}

// The file's bytes.

bool History::put(uint64_t at, const uint8_t* bytes, size_t n) {
  if (!openfile()) return false;
  while (n > 0) {
    const ssize_t done = pwrite(fd_, bytes, n, static_cast<off_t>(at));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    at += static_cast<uint64_t>(done);
    bytes += done;
    n -= static_cast<size_t>(done);
    filesize_ = std::max(filesize_, at);
  }
  return true;
}

bool History::get(uint64_t at, uint8_t* bytes, size_t n) const {
  if (fd_ < 0) return false;
  while (n > 0) {
    const ssize_t done = pread(fd_, bytes, n, static_cast<off_t>(at));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    at += static_cast<uint64_t>(done);
    bytes += done;
    n -= static_cast<size_t>(done);
  }
  return true;
}

// Whether the file may take `n` bytes at `at` and leave an eighth of its
// file system free (at most 1 GiB) for the pictures and everything else,
// whether the bytes go past its end or into the holes of steps dropped. The
// memory that holds the history without a file tells no size: there the
// history keeps to its share of the memory available.
bool History::roomfor(uint64_t at, size_t n) const {
  if (fd_ >= 0 && slot_ < 0) return memoryfor(at + n > filesize_ ? at + n - filesize_ : 0);
  struct statvfs fs;
  if (fd_ < 0 || fstatvfs(fd_, &fs) != 0 || fs.f_blocks == 0) return true;
  const uint64_t total = static_cast<uint64_t>(fs.f_blocks) * fs.f_frsize;
  const uint64_t free = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
  return free >= n + std::min<uint64_t>(total / RESERVE_SHARE, RESERVE_MOST);
}

// The oldest steps make way for a write that would leave too little room,
// and for one that fails for want of room, which is tried again after each;
// false when no step is left to make way.
bool History::putroom(uint64_t at, const uint8_t* bytes, size_t n, const Step* busy) {
  // The file is made first, so that the room is measured where it goes.
  if (!openfile()) return false;
  while (!roomfor(at, n)) {
    if (!makeroom(busy)) return false;
  }
  while (!put(at, bytes, n)) {
    if (!makeroom(busy)) return false;
  }
  return true;
}

// Drops the oldest undoable step, else the last redoable one; never `busy`.
bool History::makeroom(const Step* busy) {
  if (cursor_ > 0 && &steps_.front() != busy) {
    drop(0, 1);
  } else if (steps_.size() > cursor_ && &steps_.back() != busy) {
    drop(steps_.size() - 1, steps_.size());
  } else {
    return false;
  }
  notice_ = DROPPED;
  return true;
}

// Gives the disk space of steps [from, to) back, and the file's end.
void History::drop(size_t from, size_t to) {
  if (from >= to) return;
  if (recording_) droppedinstep_ = true;
  for (size_t i = from; i < to; i++) {
    const Step& s = steps_[i];
    const auto punch = [&](uint64_t at, uint64_t n) {
      if (n > 0) {
        fallocate(fd_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(at),
                  static_cast<off_t>(n));
      }
    };
    punch(s.begin, s.records - s.begin);
    if (s.trailerat != 0) punch(s.trailerat, s.end - s.trailerat);
  }
  steps_.erase(steps_.begin() + static_cast<ptrdiff_t>(from),
               steps_.begin() + static_cast<ptrdiff_t>(to));
  if (cursor_ > to) {
    cursor_ -= to - from;
  } else if (cursor_ > from) {
    cursor_ = from;
  }
  shrink();
  // The new first step names none before it.
  if (from == 0 && !steps_.empty() && steps_.front().trailerat != 0) writetrailer(0);
  writeheader();
}

// The file ends after the last byte still in use.
void History::shrink() {
  uint64_t end = recording_ ? writeat_ : HEADER;
  for (const Step& s : steps_) end = std::max(end, s.end);
  tail_ = end;
  if (fd_ >= 0 && end != filesize_ && ftruncate(fd_, static_cast<off_t>(end)) == 0) filesize_ = end;
}

// Recording.

void History::begin(Buffer* picture, Buffer* selection, const char* name) {
  if (recording_) discard();
  recording_ = true;
  droppedinstep_ = false;
  lost_ = false;
  lostwhy_ = LOST;
  wrote_ = false;
  current_ = Step();
  current_.name = name;
  current_.begin = tail_;
  writeat_ = tail_;
  pendingused_ = 0;
  attached_[0] = picture;
  attached_[1] = selection;
  for (int k = 0; k < 2; k++) {
    began_[k] = attached_[k] != nullptr;
    held_[k] = Held();
    if (attached_[k] != nullptr) attached_[k]->recorder = this;
  }
  width_ = picture != nullptr ? picture->width : 0;
  height_ = picture != nullptr ? picture->height : 0;
  tilesperrow_ = (width_ + TILE - 1) >> TILE_SHIFT;
  const size_t tiles = static_cast<size_t>(tilesperrow_) * ((height_ + TILE - 1) >> TILE_SHIFT);
  const size_t words = (tiles + 63) / 64;
  if (saved_.size() != words) {
    saved_.clear();
    saved_.shrink_to_fit();
    saved_.resize(words);
  }
}

void History::detach() {
  for (Buffer*& store : attached_) {
    if (store != nullptr) store->recorder = nullptr;
    store = nullptr;
  }
}

// Ends the step's recording: the stores taken over go, the tiles are unmarked.
void History::finish() {
  detach();
  for (Held& h : held_) {
    delete h.bytes;
    h = Held();
  }
  if (savedlo_ <= savedhi_) {
    std::fill(saved_.begin() + static_cast<ptrdiff_t>(savedlo_),
              saved_.begin() + static_cast<ptrdiff_t>(savedhi_) + 1, 0);
  }
  savedlo_ = SIZE_MAX;
  savedhi_ = 0;
  pendingused_ = 0;
  recording_ = false;
}

// The file goes back to where the step began, unless steps were dropped
// meanwhile and its end must be found again.
void History::discard() {
  if (!recording_) return;
  finish();
  if (droppedinstep_) {
    shrink();
    return;
  }
  tail_ = current_.begin;
  if (fd_ >= 0 && filesize_ > tail_ && ftruncate(fd_, static_cast<off_t>(tail_)) == 0) {
    filesize_ = tail_;
  }
}

bool History::append(const uint8_t* bytes, size_t n) {
  if (pending_ != nullptr && n <= PENDING - pendingused_) {
    memcpy(pending_.get() + pendingused_, bytes, n);
    pendingused_ += n;
    writeat_ += n;
    return true;
  }
  if (!flush()) return false;
  if (pending_ != nullptr && n <= PENDING) return append(bytes, n);
  if (!putroom(writeat_, bytes, n, nullptr)) return false;
  writeat_ += n;
  return true;
}

// A failed write loses the step, whoever asked for it.
bool History::flush() {
  if (pendingused_ == 0) return !lost_;
  if (!putroom(writeat_ - pendingused_, pending_.get(), pendingused_, nullptr)) lost_ = true;
  pendingused_ = 0;
  return !lost_;
}

// Keeps the old bytes of a rectangle of the picture, through the records
// waiting in memory.
void History::capture(uint32_t col, uint32_t row, uint32_t w, uint32_t h) {
  const Record head{RECT, 0, col, row, w, h};
  Area& a = current_.area;
  a = {std::min(a.left, col), std::min(a.top, row), std::max(a.right, col + w - 1),
       std::max(a.bottom, row + h - 1)};
  const uint8_t* bytes = attached_[0]->data() + static_cast<size_t>(row) * width_ + col;
  const size_t n = static_cast<size_t>(w) * h;
  if (!append(reinterpret_cast<const uint8_t*>(&head), sizeof head)) {
    lost_ = true;
    return;
  }
  if (w == width_) {
    lost_ = !append(bytes, n);
    return;
  }
  for (uint32_t r = 0; r < h && !lost_; r++) {
    lost_ = !append(bytes + static_cast<size_t>(r) * width_, w);
  }
}

void History::written(Buffer& store, uint32_t row, uint32_t first, uint32_t last) {
  if (lost_) return;
  if (&store != attached_[0] || row >= height_ || first > last || last >= width_) {
    // Only the picture is written in place; anything else cannot be undone.
    lost_ = true;
    lostwhy_ = UNKEPT;
    return;
  }
  wrote_ = true;
  bool captured = false;
  const uint32_t band = row >> TILE_SHIFT;
  const size_t base = static_cast<size_t>(band) * tilesperrow_;
  const uint32_t t1 = last >> TILE_SHIFT;
  uint32_t t = first >> TILE_SHIFT;
  while (t <= t1) {
    const size_t i = base + t;
    const uint32_t inword = static_cast<uint32_t>(i & 63);
    const uint64_t bits = saved_[i >> 6] >> inword;
    if (bits & 1) {
      t += static_cast<uint32_t>(std::countr_one(bits));
      continue;
    }
    // A run of tiles not kept yet: marked, then kept as one rectangle.
    const uint32_t run =
        std::min({static_cast<uint32_t>(std::countr_zero(bits)), 64 - inword, t1 - t + 1});
    for (uint32_t k = 0; k < run; k++) saved_[(i + k) >> 6] |= uint64_t{1} << ((i + k) & 63);
    savedlo_ = std::min(savedlo_, i >> 6);
    savedhi_ = std::max(savedhi_, (i + run - 1) >> 6);
    const uint32_t col = t << TILE_SHIFT;
    const uint32_t top = band << TILE_SHIFT;
    capture(col, top, std::min((t + run) << TILE_SHIFT, width_) - col,
            std::min(TILE, height_ - top));
    if (lost_) return;
    t += run;
    captured = true;
  }
  if (captured) sendpending();
}

// The old bytes go to the file before the caller changes them, so that a
// run ended at any moment leaves what undoes the step. Where the file has
// no room for them now they wait in memory, as the records of any step do
// until there are enough of them, for the step's end to make room.
void History::sendpending() {
  const uint64_t at = writeat_ - pendingused_;
  if (pendingused_ > 0 && roomfor(at, pendingused_) && put(at, pending_.get(), pendingused_)) {
    pendingused_ = 0;
  }
}

void History::writtenrows(Buffer& store, uint32_t first, uint32_t count) {
  const uint32_t last = first + count - 1;
  for (uint32_t r = first; r <= last; r = ((r >> TILE_SHIFT) + 1) << TILE_SHIFT) {
    written(store, r, 0, width_ - 1);
    if (lost_) return;
  }
}

void History::released(Buffer& store) {
  for (int k = 0; k < 2; k++) {
    if (&store != attached_[k]) continue;
    held_[k] = {true, store.diskbuffer, store.width, store.height};
    store.diskbuffer = nullptr;
    attached_[k] = nullptr;
  }
}

// Whether the kept bytes of the step, all still in the file, equal the
// picture's: then the writes came to nothing.
bool History::netnil() {
  const uint64_t n = writeat_ - current_.begin;
  if (n > COMPARED || attached_[0] == nullptr) return false;
  // The records are read where they are: all still in memory, or in the file.
  std::unique_ptr<uint8_t[]> read;
  const uint8_t* kept = pending_.get();
  if (pendingused_ != n) {
    if (!flush()) return false;
    read.reset(new (std::nothrow) uint8_t[n]);
    if (read == nullptr || !get(current_.begin, read.get(), n)) return false;
    kept = read.get();
  }
  const uint8_t* picture = attached_[0]->data();
  for (uint64_t at = 0; at + sizeof(Record) <= n;) {
    Record r;
    memcpy(&r, kept + at, sizeof r);
    const uint8_t* bytes = kept + at + sizeof r;
    if (!fits(r, width_, height_) || at + recordsize(r) > n) return false;
    for (uint32_t y = 0; y < r.height; y++) {
      const uint8_t* row = picture + static_cast<size_t>(r.row + y) * width_ + r.col;
      if (memcmp(row, bytes + static_cast<size_t>(y) * r.width, r.width) != 0) return false;
    }
    at += recordsize(r);
  }
  return true;
}

// Takes over the store destroyed during the step, as `store` (nullptr when
// there was none); false when it cannot be had.
bool History::take(Held& held, std::unique_ptr<Buffer>& store) {
  store.reset();
  if (!held.released) return true;
  store = Buffer::adopt(held.width, held.height, held.bytes);
  held.bytes = nullptr;
  return store != nullptr;
}

// A step that changed the selection alone: the selection it began with is
// kept, unless an earlier change already keeps the one before it.
void History::keepchange() {
  if (changed_) return;
  if (!take(held_[1], changedfrom_)) {
    clear();
    notice_ = LOST;
    return;
  }
  changed_ = true;
}

// A new step follows a change of the selection alone: the change stays in
// the history before it.
void History::commitchange() {
  if (!changed_) return;
  Step q;
  q.quiet = true;
  q.replaced[1] = true;
  q.store[1] = std::move(changedfrom_);
  steps_.push_back(std::move(q));
  changed_ = false;
}

// Undo and redo start from the selection as the last step left it.
void History::givebackchange(std::unique_ptr<Buffer>& selection) {
  if (!changed_) return;
  selection = std::move(changedfrom_);
  changed_ = false;
}

bool History::end(const Buffer* picture, const Buffer* selection, const Place* before) {
  if (!recording_) return false;
  const Buffer* now[2] = {picture, selection};
  bool changed[2];
  for (int k = 0; k < 2; k++) {
    // A store that left its place without being destroyed cannot be kept.
    if (began_[k] && !held_[k].released && now[k] != attached_[k]) {
      lost_ = true;
      lostwhy_ = UNKEPT;
    }
    changed[k] = held_[k].released || (!began_[k] && now[k] != nullptr);
  }
  if (!lost_ && !changed[0] && !current_.colored && !current_.mapped && (!wrote_ || netnil())) {
    if (changed[1]) keepchange();
    discard();
    return false;
  }
  detach();
  flush();
  for (int k = 0; k < 2 && !lost_; k++) {
    if (!changed[k]) continue;
    current_.replaced[k] = true;
    lost_ = !take(held_[k], current_.store[k]);
  }
  if (lost_) {
    for (auto& store : current_.store) store.reset();
    finish();
    clear();
    notice_ = lostwhy_;
    return true;
  }
  current_.records = writeat_;
  current_.end = writeat_;
  if (before != nullptr) {
    current_.placed = true;
    current_.place = *before;
  }
  finish();
  // A new step drops those that could have been redone.
  const size_t redo = steps_.size();
  commitchange();
  steps_.push_back(std::move(current_));
  tail_ = std::max(tail_, writeat_);
  drop(cursor_, redo);
  cursor_ = steps_.size();
  seal(cursor_ >= 2 && steps_[cursor_ - 2].trailerat == 0 ? cursor_ - 2 : cursor_ - 1);
  while (!heldroom() && makeroom(&steps_.back())) {
  }
  return true;
}

void History::exact(int operation) {
  exactfinishing_ = false;
  if (recording_) discard();
  drop(cursor_, steps_.size());
  commitchange();
  Step s;
  s.operation = operation;
  steps_.push_back(std::move(s));
  cursor_ = steps_.size();
  seal(cursor_ >= 2 && steps_[cursor_ - 2].trailerat == 0 ? cursor_ - 2 : cursor_ - 1);
}

void History::keepcolors(const Palette& before) {
  if (!recording_ || current_.colored) return;
  current_.colored = true;
  current_.colors = before;
}

void History::mapped(const ColorMap& forward, const ColorMap& back) {
  if (!recording_) return;
  current_.mapped = true;
  current_.forward = forward;
  current_.back = back;
}

void History::clear() {
  if (recording_) discard();
  drop(0, steps_.size());
  cursor_ = 0;
  changedfrom_.reset();
  changed_ = false;
  shrink();
}

// Undo and redo.

namespace {

// Swaps the kept rows of a rectangle, which lies in the picture, with the
// picture's.
void swaprect(const Record& r, uint8_t* bytes, Buffer* picture) {
  for (uint32_t y = 0; y < r.height; y++) {
    uint8_t* row = picture->writable(r.row + y, r.col, r.col + r.width - 1) + r.col;
    std::swap_ranges(row, row + r.width, bytes + static_cast<size_t>(y) * r.width);
  }
}

// The bytes of a run of records from `at` that lie side by side on the same
// rows from the picture's left edge to its right, so that together they
// cover whole rows; 0 when the records there do not.
size_t wholerows(const uint8_t* window, size_t at, size_t used, uint32_t width) {
  Record first;
  memcpy(&first, window + at, sizeof first);
  if (first.col != 0) return 0;
  uint32_t col = 0;
  for (size_t k = at; k < used;) {
    Record r;
    memcpy(&r, window + k, sizeof r);
    if (r.col != col || r.row != first.row || r.height != first.height) return 0;
    k += static_cast<size_t>(recordsize(r));
    col += r.width;
    if (col == width) return k - at;
  }
  return 0;
}

// The most bytes of whole rows written to the file at once.
constexpr size_t ROWS_AT_ONCE = 256 << 10;

// Swaps the kept bytes of records that cover whole rows (see wholerows) with
// the picture's: the old bytes are read through the mapping, the new ones
// gathered in `rows` (ROWS_AT_ONCE bytes, or one row when wider) and written
// by the file's own write.
void swaprows(uint8_t* window, size_t bytes, Buffer* picture, uint8_t* rows) {
  Record first;
  memcpy(&first, window, sizeof first);
  const uint32_t width = picture->width;
  const uint32_t most = std::max<uint32_t>(1, static_cast<uint32_t>(ROWS_AT_ONCE / width));
  for (uint32_t y = 0; y < first.height;) {
    const uint32_t count = std::min(most, first.height - y);
    const size_t from = (static_cast<size_t>(first.row) + y) * width;
    const uint8_t* old = picture->writablerows(first.row + y, count);
    for (size_t k = 0; k < bytes;) {
      Record r;
      memcpy(&r, window + k, sizeof r);
      uint8_t* kept = window + k + sizeof r + static_cast<size_t>(y) * r.width;
      for (uint32_t j = 0; j < count; j++, kept += r.width) {
        const size_t at = static_cast<size_t>(j) * width + r.col;
        memcpy(rows + at, kept, r.width);
        memcpy(kept, old + at, r.width);
      }
      k += static_cast<size_t>(recordsize(r));
    }
    picture->diskbuffer->write(static_cast<uint32_t>(from), rows,
                               static_cast<size_t>(count) * width);
    y += count;
  }
}

}  // namespace

// Swaps the rectangles of the step from `from` to `to` with the picture,
// window by window; each tile is kept once a step, so their order does not
// matter. Each window's records are checked before any is swapped. Returns
// where it stopped: `to`, or the start of a window that cannot be read or
// holds a record that no step of this picture would give.
uint64_t History::swapwindows(uint64_t from, uint64_t to, Buffer* picture, size_t index) {
  std::unique_ptr<uint8_t[]> window;
  const auto start = std::chrono::steady_clock::now();
  uint64_t at = from;
  while (at < to) {
    if (progress_ != nullptr && std::chrono::steady_clock::now() - start > PROGRESS_AFTER) {
      progress_(static_cast<double>(at - from) / static_cast<double>(to - from));
    }
    const size_t n = static_cast<size_t>(std::min<uint64_t>(WINDOW, to - at));
    if (window == nullptr) window.reset(new (std::nothrow) uint8_t[WINDOW]);
    if (window == nullptr || picture == nullptr || !get(at, window.get(), n)) return at;
    size_t used = 0;
    while (used + sizeof(Record) <= n) {
      Record r;
      memcpy(&r, window.get() + used, sizeof r);
      if (used + recordsize(r) > n) break;
      if (!fits(r, picture->width, picture->height)) return at;
      used += static_cast<size_t>(recordsize(r));
    }
    if (used == 0) return at;
    swapwindow(window.get(), used, picture);
    if (!put(at, window.get(), used)) {
      // The picture gets its bytes back, as they are in the file.
      swapwindow(window.get(), used, picture);
      return at;
    }
    at += used;
    // The trailer tells how far the picture and the file have gone, for a
    // run that ends before the last window.
    if (at < to) writetrailer(index, steps_[index].transit, at);
  }
  return at;
}

// Swaps the checked records of the first `used` bytes of a window with the
// picture.
void History::swapwindow(uint8_t* window, size_t used, Buffer* picture) {
  // Whole rows of a picture in a swap file are written by the file's write.
  std::unique_ptr<uint8_t[]> rows;
  if (picture->diskbuffer->infile()) {
    rows.reset(new (std::nothrow)
                   uint8_t[std::max<size_t>(ROWS_AT_ONCE, static_cast<size_t>(picture->width))]);
  }
  for (size_t k = 0; k < used;) {
    const size_t whole = rows != nullptr ? wholerows(window, k, used, picture->width) : 0;
    if (whole > 0) {
      swaprows(window + k, whole, picture, rows.get());
      k += whole;
      continue;
    }
    Record r;
    memcpy(&r, window + k, sizeof r);
    swaprect(r, window + k + sizeof r, picture);
    k += static_cast<size_t>(recordsize(r));
  }
}

// Swaps the step's rectangles with the picture, or none of them: a damaged
// record swaps those before it back again.
bool History::swaprecords(size_t index, uint32_t transit, Buffer* picture) {
  Step& step = steps_[index];
  if (step.records == step.begin) return true;
  step.transit = transit;
  writetrailer(index, transit, step.begin);
  const uint64_t stopped = swapwindows(step.begin, step.records, picture, index);
  step.transit = 0;
  if (stopped == step.records) return true;
  swapwindows(step.begin, stopped, picture, index);
  return false;
}

// Hands the stores the step replaced back and forth with the picture's and
// the selection's.
void History::swapstores(Step& s, std::unique_ptr<Buffer>& picture,
                         std::unique_ptr<Buffer>& selection) {
  if (s.replaced[0]) std::swap(picture, s.store[0]);
  if (s.replaced[1]) std::swap(selection, s.store[1]);
}

// What undo or redo of a step of records did, its place and colours handed
// over.
History::Outcome History::outcome(Step& s, Place* place, Palette* colors) {
  const bool placed = s.placed && place != nullptr;
  if (placed) std::swap(*place, s.place);
  const bool recolored = s.colored && colors != nullptr;
  if (recolored) std::swap(*colors, s.colors);
  return {true, 0, s.name, s.area, placed, recolored};
}

// Moves the pixel values of a step that mapped them, forward for redo.
void History::mapvalues(const Step& s, Buffer* picture, bool forward) {
  if (!s.mapped || picture == nullptr) return;
  ::mapvalues(picture->data(), static_cast<size_t>(picture->width) * picture->height,
              forward ? s.forward : s.back);
}

// A step that cannot be read back, or whose records do not fit the
// picture, ends the history: no later undo could give a picture that was.
History::Outcome History::fail(const char* why) {
  clear();
  notice_ = why;
  return {};
}

// Undo goes back over the changes of the selection alone before the step,
// redo over those after it: each meets the state the step left.
History::Outcome History::undo(std::unique_ptr<Buffer>& picture, std::unique_ptr<Buffer>& selection,
                               Place* place, Palette* colors) {
  if (recording_) return {};
  size_t real = cursor_;
  while (real > 0 && steps_[real - 1].quiet) real--;
  if (real == 0) return {};
  givebackchange(selection);
  const size_t last = cursor_;
  for (; cursor_ > real; cursor_--) swapstores(steps_[cursor_ - 1], picture, selection);
  Step& s = steps_[--cursor_];
  if (s.operation != 0) {
    rewrite(cursor_, last);
    exactfinishing_ = true;
    return {true, s.operation, nullptr, {}, false};
  }
  swapstores(s, picture, selection);
  if (!swaprecords(cursor_, UNDOING, picture.get())) {
    swapstores(s, picture, selection);
    return fail(DAMAGED);
  }
  mapvalues(s, picture.get(), false);
  const Outcome done = outcome(s, place, colors);
  rewrite(cursor_, last);
  return done;
}

History::Outcome History::redo(std::unique_ptr<Buffer>& picture, std::unique_ptr<Buffer>& selection,
                               Place* place, Palette* colors) {
  if (recording_) return {};
  size_t real = cursor_;
  while (real < steps_.size() && steps_[real].quiet) real++;
  if (real == steps_.size()) return {};
  givebackchange(selection);
  const size_t first = cursor_;
  for (; cursor_ < real; cursor_++) swapstores(steps_[cursor_], picture, selection);
  Step& s = steps_[cursor_++];
  if (s.operation != 0) {
    rewrite(first, cursor_);
    exactfinishing_ = true;
    return {true, s.operation, nullptr, {}, false};
  }
  mapvalues(s, picture.get(), true);
  if (!swaprecords(cursor_ - 1, REDOING, picture.get())) {
    mapvalues(s, picture.get(), false);
    return fail(DAMAGED);
  }
  swapstores(s, picture, selection);
  const Outcome done = outcome(s, place, colors);
  rewrite(first, cursor_);
  return done;
}
