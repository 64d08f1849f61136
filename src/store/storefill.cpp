#include "store/storefill.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr uint64_t PAGE = 4096;
// The file is written in pieces of this size at offsets that are multiples
// of it, so that the system keeps its pages in large blocks, which both the
// writes and the faults of the mapping take whole. The fill is asked for
// whole units of about the same size at a time, so that they stay in the
// cache until they are written.
constexpr uint32_t PIECE = 1024 * 1024;

// Offsets are counted in 64 bits: a store of 65535 x 65535 ends less than a
// piece below 4 GiB.
bool writeall(int fd, const uint8_t* bytes, uint32_t n, uint64_t at) {
  uint32_t done = 0;
  while (done < n) {
    const ssize_t wrote = pwrite(fd, bytes + done, n - done, static_cast<off_t>(at + done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<uint32_t>(wrote);
  }
  return true;
}

// Writes one byte of each page of a piece just written through the file,
// the same byte again, through the store's mapping (see writefilled).
void mapforwriting(uint8_t* map, const uint8_t* piece, uint64_t at, uint32_t n) {
  for (uint64_t o = at; o < at + n; o = (o / PAGE + 1) * PAGE) map[o] = piece[o - at];
}

// The bytes of the whole units that fit in `room`, at most those left.
uint32_t unitsin(uint64_t room, uint32_t unit, uint64_t left) {
  const uint64_t whole = room / unit * unit;
  return static_cast<uint32_t>(whole < left ? whole : left);
}

}  // namespace

// The units are filled after the bytes still waiting from the last ones, and
// each write takes one whole piece from the front (the rest at the end).
bool writefilled(int fd, uint8_t* map, uint32_t size, uint32_t unit, const StoreFill& fill) {
  if (size == 0) return true;
  if (unit == 0) unit = 1;
  const uint64_t room = static_cast<uint64_t>(PIECE) + unit;
  const std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[room]);
  if (bytes == nullptr) return false;
  if (fill == nullptr) memset(bytes.get(), STORE_WHITE, room);
  uint64_t filled = 0;
  uint64_t written = 0;
  uint32_t waiting = 0;
  while (written < size) {
    const uint32_t n = unitsin(room - waiting, unit, size - filled);
    if (fill != nullptr) fill(static_cast<uint32_t>(filled), n, bytes.get() + waiting);
    filled += n;
    waiting += n;
    const uint32_t out = filled == size ? waiting : PIECE;
    if (!writeall(fd, bytes.get(), out, written)) return false;
    mapforwriting(map, bytes.get(), written, out);
    written += out;
    waiting -= out;
    if (fill != nullptr) memmove(bytes.get(), bytes.get() + out, waiting);
  }
  return true;
}

void fillmemory(uint8_t* bytes, uint32_t size, uint32_t unit, const StoreFill& fill) {
  if (fill == nullptr) {
    memset(bytes, STORE_WHITE, size);
    return;
  }
  if (unit == 0) unit = 1;
  for (uint64_t at = 0; at < size;) {
    const uint32_t n = unitsin(PIECE, unit, size - at);
    fill(static_cast<uint32_t>(at), n, bytes + at);
    at += n;
  }
}
