// The history file as a later run reads it: the header, the steps' trailers,
// and the taking over of a file left by a run that ended.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

#include "platform/swapname.h"
#include "store/buffer.h"
#include "store/diskbuffer.h"
#include "store/history.h"
#include "store/historyrecord.h"

namespace {

constexpr char MAGIC[8] = {'P', 'i', 'x', 'r', 'a', 'U', 'n', '1'};

// The file's first bytes: where the last step's trailer lies (0 for none)
// and where the next step's records begin.
struct Header {
  char magic[8];
  uint64_t last;
  uint64_t next;
  uint32_t check;
  uint32_t unused;
};

// The kind of a trailer, which no record has.
constexpr uint32_t STEP = 2;
// The longest file name a step's place keeps; a longer one is not kept.
constexpr uint32_t PLACE_MOST = 4096;
// The most steps read back.
constexpr size_t STEPS_MOST = size_t{1} << 16;

// Flags of a trailer.
constexpr uint32_t QUIET = 1;
constexpr uint32_t REPLACED = 2;  // and 4, for the picture and the selection
constexpr uint32_t PLACED = 8;
constexpr uint32_t UNDONE = 16;
constexpr uint32_t UNKEPT = 32;    // and 64: a store held that no file keeps
constexpr uint32_t TRANSIT = 128;  // times the transit, UNDOING or REDOING
// What a step did to the colours, in a field of its own.
constexpr uint32_t COLORED = 1;
constexpr uint32_t MAPPED = 2;

// FNV-1a over a run of bytes, from `hash`.
uint32_t fnv(const void* bytes, size_t n, uint32_t hash = 2166136261u) {
  const auto* b = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < n; i++) hash = (hash ^ b[i]) * 16777619u;
  return hash;
}

uint32_t headercheck(Header h) {
  h.check = 0;
  return fnv(&h, sizeof h);
}

// A text field of a trailer: zero-terminated within its bytes.
template <size_t N>
bool terminated(const char (&text)[N]) {
  return std::memchr(text, '\0', N) != nullptr;
}

// Whether a map's values are pixel values, 0-15.
bool values(const uint8_t (&map)[16]) {
  return std::all_of(std::begin(map), std::end(map), [](uint8_t v) { return v < 16; });
}

// Whether `name` is empty or the name of one of the program's swap files,
// with no directory.
bool swapfilename(const char* name) {
  return name[0] == '\0' || (std::strchr(name, '/') == nullptr && isswapname(name) &&
                             std::strlen(name) == 11 && std::strcmp(name + 7, ".swp") == 0);
}

}  // namespace

struct History::Trailer {
  uint32_t kind;
  uint32_t size;  // its bytes, the place's file name included
  uint64_t begin;
  uint64_t records;
  uint64_t previous;  // the trailer of the step before, 0 for none
  uint64_t progress;  // while in transit: the records swapped so far
  int32_t operation;
  uint32_t flags;
  uint32_t area[4];
  uint32_t width[2];
  uint32_t height[2];
  uint32_t placex;
  uint32_t placey;
  uint32_t placelength;
  uint32_t check;
  char name[24];
  char store[2][16];
  uint32_t recolored;   // COLORED, MAPPED
  uint32_t colors[16];  // of a step that changed the colours
  uint8_t forward[16];  // the maps of a step that moved the values
  uint8_t back[16];
};

void History::writeheader() {
  if (fd_ < 0) return;
  Header h = {};
  std::memcpy(h.magic, MAGIC, sizeof MAGIC);
  h.last = steps_.empty() ? 0 : steps_.back().trailerat;
  h.next = tail_;
  h.check = headercheck(h);
  put(0, reinterpret_cast<const uint8_t*>(&h), sizeof h);
}

// Writes the trailers of the steps from `from` on that have none yet, at
// the end of the file.
void History::seal(size_t from) {
  if (!openfile()) return;
  for (size_t i = from; i < steps_.size(); i++) {
    Step& s = steps_[i];
    if (s.trailerat != 0) continue;
    s.trailerat = tail_;
    s.end = tail_ + sizeof(Trailer) + (s.placed ? PLACE_MOST : 0);
    tail_ = s.end;
    writetrailer(i);
  }
  writeheader();
}

void History::writetrailer(size_t index, uint32_t transit, uint64_t progress) {
  const Step& s = steps_[index];
  if (fd_ < 0 || s.trailerat == 0) return;
  Trailer t = {};
  t.kind = STEP;
  t.size = static_cast<uint32_t>(s.end - s.trailerat);
  t.begin = s.begin;
  t.records = s.records;
  t.previous = index > 0 ? steps_[index - 1].trailerat : 0;
  t.progress = progress;
  t.operation = s.operation;
  t.flags = (s.quiet ? QUIET : 0) | (s.placed ? PLACED : 0) | (index >= cursor_ ? UNDONE : 0) |
            transit * TRANSIT;
  t.area[0] = s.area.left;
  t.area[1] = s.area.top;
  t.area[2] = s.area.right;
  t.area[3] = s.area.bottom;
  if (s.name != nullptr) std::strncpy(t.name, s.name, sizeof t.name - 1);
  t.recolored = (s.colored ? COLORED : 0) | (s.mapped ? MAPPED : 0);
  std::copy(s.colors.begin(), s.colors.end(), t.colors);
  std::copy(s.forward.begin(), s.forward.end(), t.forward);
  std::copy(s.back.begin(), s.back.end(), t.back);
  for (int k = 0; k < 2; k++) {
    if (!s.replaced[k]) continue;
    t.flags |= REPLACED << k;
    const Buffer* store = s.store[k].get();
    if (store == nullptr) continue;
    if (store->diskbuffer->diskbuf[0] == '\0') t.flags |= UNKEPT << k;
    std::memcpy(t.store[k], store->diskbuffer->diskbuf, sizeof store->diskbuffer->diskbuf);
    t.width[k] = store->width;
    t.height[k] = store->height;
  }
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[t.size]);
  if (bytes == nullptr) return;
  std::memset(bytes.get(), 0, t.size);
  if (s.placed) {
    t.placex = s.place.x;
    t.placey = s.place.y;
    if (s.place.filename.size() > PLACE_MOST) t.flags |= UNKEPT;
    t.placelength = static_cast<uint32_t>(std::min<size_t>(s.place.filename.size(), PLACE_MOST));
    std::memcpy(bytes.get() + sizeof t, s.place.filename.data(), t.placelength);
  }
  t.check = fnv(bytes.get() + sizeof t, t.size - sizeof t, fnv(&t, sizeof t));
  std::memcpy(bytes.get(), &t, sizeof t);
  put(s.trailerat, bytes.get(), t.size);
}

void History::rewrite(size_t from, size_t to) {
  for (size_t i = from; i < to && i < steps_.size(); i++) writetrailer(i);
}

bool History::readtrailer(uint64_t at, Trailer& t, std::string& place) const {
  if (!get(at, reinterpret_cast<uint8_t*>(&t), sizeof t) || t.kind != STEP) return false;
  const uint32_t expected = sizeof t + ((t.flags & PLACED) != 0 ? PLACE_MOST : 0);
  if (t.size != expected || t.placelength > PLACE_MOST || t.begin < HEADER || t.begin > t.records ||
      t.records > at || t.previous >= at || !terminated(t.name) || !terminated(t.store[0]) ||
      !terminated(t.store[1]) || !values(t.forward) || !values(t.back)) {
    return false;
  }
  place.assign(t.size - sizeof t, '\0');
  if (!get(at + sizeof t, reinterpret_cast<uint8_t*>(place.data()), place.size())) return false;
  Trailer unchecked = t;
  unchecked.check = 0;
  if (fnv(place.data(), place.size(), fnv(&unchecked, sizeof unchecked)) != t.check) return false;
  place.resize(t.placelength);
  return swapfilename(t.store[0]) && swapfilename(t.store[1]);
}

// The step of trailer `t` at `at`, its stores opened; false when one that
// it held cannot be had, or no file kept it.
bool History::stepfrom(const Trailer& t, const std::string& place, uint64_t at, Step& s,
                       const Opener& open) {
  s = Step();
  s.begin = t.begin;
  s.records = t.records;
  s.trailerat = at;
  s.end = at + t.size;
  s.operation = t.operation;
  s.quiet = (t.flags & QUIET) != 0;
  s.area = {t.area[0], t.area[1], t.area[2], t.area[3]};
  if (t.name[0] != '\0') s.name = names_.emplace_back(t.name).c_str();
  s.placed = (t.flags & PLACED) != 0;
  s.place = {place, t.placex, t.placey};
  s.colored = (t.recolored & COLORED) != 0;
  s.mapped = (t.recolored & MAPPED) != 0;
  std::copy(std::begin(t.colors), std::end(t.colors), s.colors.begin());
  std::copy(std::begin(t.forward), std::end(t.forward), s.forward.begin());
  std::copy(std::begin(t.back), std::end(t.back), s.back.begin());
  bool kept = (t.flags & UNKEPT) == 0;
  for (int k = 0; k < 2 && kept; k++) {
    s.replaced[k] = (t.flags & (REPLACED << k)) != 0;
    kept = (t.flags & (UNKEPT << k)) == 0;
    if (!s.replaced[k] || t.store[k][0] == '\0' || !kept) continue;
    // A store's sides are those a Buffer holds, so that its bytes are
    // exactly its file's.
    kept = t.width[k] <= BUFFER_MAX_SIDE && t.height[k] <= BUFFER_MAX_SIDE;
    if (!kept) continue;
    s.store[k] = open(t.store[k], t.width[k], t.height[k]);
    kept = s.store[k] != nullptr;
  }
  if (!kept) {
    for (std::unique_ptr<Buffer>& store : s.store) store.reset();
  }
  return kept;
}

// Undoes, in the picture, the records from `from` on: those of the step
// that was under way, each in the file before the bytes it keeps changed,
// or that of an exact operation under way.
// The first record that is not whole, or does not fit the picture, ends them.
void History::recoverunderway(uint64_t from, Buffer* picture) {
  std::unique_ptr<uint8_t[]> bytes;
  size_t room = 0;
  for (uint64_t at = from;;) {
    Record r;
    if (!get(at, reinterpret_cast<uint8_t*>(&r), sizeof r)) return;
    if (r.kind == EXACT) {
      recoverexact(at, r, picture);
      return;
    }
    if (!fits(r, picture->width, picture->height)) return;
    const size_t n = static_cast<size_t>(r.width) * r.height;
    if (n > room) {
      bytes.reset(new (std::nothrow) uint8_t[n]);
      room = bytes != nullptr ? n : 0;
    }
    if (bytes == nullptr || !get(at + sizeof r, bytes.get(), n)) return;
    for (uint32_t y = 0; y < r.height; y++) {
      std::memcpy(picture->data() + (static_cast<size_t>(r.row) + y) * picture->width + r.col,
                  bytes.get() + static_cast<size_t>(y) * r.width, r.width);
    }
    at += recordsize(r);
  }
}

// Reads the steps back from the last trailer to the first, and builds them
// from the first: a step whose stores cannot be had ends the history before
// it. Undone steps follow those done. A step that undo or redo was going
// through is finished in the picture instead, and no step is kept.
bool History::readsteps(std::vector<Step>& read, Buffer* picture, const Opener& open) {
  Header h;
  if (!get(0, reinterpret_cast<uint8_t*>(&h), sizeof h) ||
      std::memcmp(h.magic, MAGIC, sizeof MAGIC) != 0 || h.check != headercheck(h) ||
      h.next < HEADER || h.next > filesize_ || h.last >= h.next) {
    return false;
  }
  struct Found {
    Trailer t;
    std::string place;
    uint64_t at;
  };
  std::vector<Found> chain;
  for (uint64_t at = h.last; at != 0 && chain.size() < STEPS_MOST;) {
    Found f{{}, {}, at};
    if (!readtrailer(at, f.t, f.place) || at + f.t.size > h.next) break;
    at = f.t.previous;
    chain.push_back(std::move(f));
  }
  tail_ = h.next;
  for (const Found& f : chain) {
    if (f.t.flags / TRANSIT == 0) continue;
    // The records from the progress on still hold the bytes the picture is
    // going to: the transit is finished by putting them there.
    recoverunderway(f.t.progress, picture);
    return false;
  }
  recoverunderway(h.next, picture);
  for (auto f = chain.rbegin(); f != chain.rend(); ++f) {
    Step s;
    const bool undone = (f->t.flags & UNDONE) != 0;
    if (!stepfrom(f->t, f->place, f->at, s, open) || (!undone && cursor_ < read.size())) {
      // The history goes on from the step after.
      read.clear();
      cursor_ = 0;
      continue;
    }
    read.push_back(std::move(s));
    if (!undone) cursor_ = read.size();
  }
  return true;
}

bool History::takefile(int from, const char* name, Buffer* picture, const Opener& open) {
  if (fd_ >= 0 || recording_) return false;
  for (int slot = 0; slot < LiveFiles::NAMES && fd_ < 0; slot++) {
    if (historyfiles.taken(slot)) continue;
    struct stat st;
    if (fstatat(from, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    const int fd = historyfiles.takefrom(slot, from, name);
    if (fd < 0) continue;
    fd_ = fd;
    slot_ = slot;
    historyname(slot, name_);
  }
  if (fd_ < 0) return false;
  triedfile_ = true;
  struct stat st;
  filesize_ = fstat(fd_, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  std::vector<Step> read;
  cursor_ = 0;
  if (picture == nullptr || !readsteps(read, picture, open)) {
    read.clear();
    cursor_ = 0;
    tail_ = HEADER;
  }
  steps_.assign(std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  cursor_ = std::min(cursor_, steps_.size());
  // The records of the step under way, and anything after them, go.
  tail_ = std::max(tail_, steps_.empty() ? HEADER : steps_.back().end);
  if (ftruncate(fd_, static_cast<off_t>(tail_)) == 0) filesize_ = tail_;
  rewrite(0, steps_.size());
  writeheader();
  return true;
}
