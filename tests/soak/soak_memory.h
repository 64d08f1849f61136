#pragma once

#include <cstdint>
#include <vector>

// The memory of this process at one moment: the bytes the heap has handed
// out and not taken back (from AddressSanitizer's allocator when it runs,
// else from the C library's), and the anonymous resident memory, which
// leaves out the mapped swap files.
struct MemorySample {
  uint64_t heap = 0;
  uint64_t anonymous = 0;
};

MemorySample samplememory();

// Whether the samples of a run stay flat: the second half reaches no higher
// than the first half plus `slack` bytes, for the heap and the resident
// memory alike. Too few samples to tell count as flat.
bool memoryflat(const std::vector<MemorySample>& samples, uint64_t slack);
