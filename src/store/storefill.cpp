#include "store/storefill.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

namespace {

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

// The pieces' offsets are counted in 64 bits: a store of 65535 x 65535 ends
// less than a piece below 4 GiB.
uint32_t piecelength(uint32_t size, uint32_t piece, uint64_t at) {
  return static_cast<uint32_t>(size - at < piece ? size - at : piece);
}

}  // namespace

bool writefilled(int fd, uint32_t size, uint32_t piece, const StoreFill& fill) {
  if (size == 0) return true;
  if (piece > size) piece = size;
  const std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[piece]);
  if (bytes == nullptr) return false;
  if (fill == nullptr) memset(bytes.get(), STORE_WHITE, piece);
  for (uint64_t at = 0; at < size; at += piece) {
    const uint32_t n = piecelength(size, piece, at);
    if (fill != nullptr) fill(static_cast<uint32_t>(at), n, bytes.get());
    if (!writeall(fd, bytes.get(), n, at)) return false;
  }
  return true;
}

void fillmemory(uint8_t* bytes, uint32_t size, uint32_t piece, const StoreFill& fill) {
  if (fill == nullptr) {
    memset(bytes, STORE_WHITE, size);
    return;
  }
  for (uint64_t at = 0; at < size; at += piece) {
    fill(static_cast<uint32_t>(at), piecelength(size, piece, at), bytes + at);
  }
}
