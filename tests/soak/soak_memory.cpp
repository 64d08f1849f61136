/*
 * Takes readings of the heap and of the anonymous resident memory, and judges a series of them by
 * comparing the peak of its later half with that of its earlier half, each measure on its own.
 */
#include "soak_memory.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_ASAN 1
#endif
#endif

#ifdef SOAK_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

uint64_t heapinuse() {
#ifdef SOAK_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// RssAnon of /proc/self/status, in bytes.
uint64_t anonymousresident() {
  FILE* status = std::fopen("/proc/self/status", "r");
  // Zero also stands for a failed reading: no file, or no RssAnon line in it.
  if (status == nullptr) return 0;
  char line[256];
  unsigned long long kib = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "RssAnon: %llu kB", &kib) == 1) break;
  }
  std::fclose(status);
  return kib * 1024;
}

template <typename Field>
uint64_t highest(const std::vector<MemorySample>& samples, size_t from, size_t to, Field field) {
  uint64_t most = 0;
  for (size_t i = from; i < to; ++i) most = std::max(most, samples[i].*field);
  return most;
}

}  // namespace

MemorySample samplememory() {
  return {heapinuse(), anonymousresident()};
}

bool memoryflat(const std::vector<MemorySample>& samples, uint64_t slack) {
  if (samples.size() < 4) return true;
  // An odd sample goes to the later half: of 5 samples, 0 and 1 set the mark and 2 to 4 are
  // judged.
  const size_t half = samples.size() / 2;
  for (const auto field : {&MemorySample::heap, &MemorySample::anonymous}) {
    // With a slack of 32 MiB and an earlier peak of 40 MiB, 72 still passes.
    if (highest(samples, half, samples.size(), field) > highest(samples, 0, half, field) + slack) {
      return false;
    }
  }
  return true;
}
