/*
 * Replaces the global new and delete by malloc and free, refusing sizes from a shared limit
 * upwards. Objects must not overlap in time, since the first destructor lifts the limit for both.
 */
#include "largerefusal.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// The size from which allocations fail; 0 for none.
std::atomic<size_t> refused{0};

}  // namespace

LargeRefused::LargeRefused(size_t from) {
  refused = from;
}

LargeRefused::~LargeRefused() {
  refused = 0;
}

void* operator new(size_t size) {
  const size_t from = refused;
  const bool refuse = from != 0 && size >= from;
  // malloc(0) may return null, which would pass for a failure here.
  void* block = refuse ? nullptr : std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void operator delete(void* block) noexcept {
  std::free(block);
}

void operator delete(void* block, size_t) noexcept {
  std::free(block);
}
