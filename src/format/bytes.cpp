/*
 * Serves the picture formats from memory, cutting reads to the bytes there are and turning a
 * failed allocation into a refused write.
 */
#include "format/bytes.h"

#include <algorithm>
#include <cstring>
#include <new>

size_t MemorySource::readat(uint64_t offset, uint8_t* to, size_t length) const {
  // Tested first, as length_ - offset would wrap round for an offset past the end.
  if (offset >= length_) return 0;
  const size_t count = static_cast<size_t>(std::min<uint64_t>(length, length_ - offset));
  std::memcpy(to, bytes_ + offset, count);
  return count;
}

bool MemorySink::write(const uint8_t* bytes, size_t length) {
  try {
    this->bytes.insert(this->bytes.end(), bytes, bytes + length);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}
