#include "store/involution.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/bytes16.h"

namespace {

constexpr uint8_t WHITE_VALUE = 15;

// Sixteen bytes in the opposite order.
Bytes16 reversed16(Bytes16 v) {
  return __builtin_shufflevector(v, v, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
}

// Reverses a row sixteen bytes at a time: the blocks at both ends change
// places, each turned round; the few bytes left in the middle are reversed
// one by one. Processors with a byte shuffle (SSSE3) get a build of their
// own, chosen when the program starts.
#if defined(__x86_64__)
__attribute__((target_clones("default", "ssse3")))
#endif
void reverserow(uint8_t* row, size_t w) {
  size_t i = 0;
  size_t j = w;
  while (j - i >= 32) {
    Bytes16 front;
    Bytes16 back;
    std::memcpy(&front, row + i, sizeof front);
    std::memcpy(&back, row + j - 16, sizeof back);
    front = reversed16(front);
    back = reversed16(back);
    std::memcpy(row + i, &back, sizeof back);
    std::memcpy(row + j - 16, &front, sizeof front);
    i += 16;
    j -= 16;
  }
  std::reverse(row + i, row + j);
}

}  // namespace

uint32_t involutionrows(Involution op, uint32_t height) {
  return op == Involution::MIRRORROWS ? height / 2 : height;
}

void involute(Involution op, uint8_t* bytes, uint32_t w, uint32_t h, uint32_t first,
              uint32_t count) {
  uint8_t* from = bytes + static_cast<size_t>(first) * w;
  switch (op) {
    case Involution::NONE:
      return;
    case Involution::REVERSEROWS:
      for (uint32_t y = 0; y < count; y++) reverserow(from + static_cast<size_t>(y) * w, w);
      return;
    case Involution::MIRRORROWS:
      for (uint32_t y = first; y < first + count; y++) {
        uint8_t* upper = bytes + static_cast<size_t>(y) * w;
        std::swap_ranges(upper, upper + w, bytes + static_cast<size_t>(h - 1 - y) * w);
      }
      return;
    case Involution::INVERTVALUES: {
      const size_t total = static_cast<size_t>(count) * w;
      for (size_t i = 0; i < total; i++) from[i] = static_cast<uint8_t>(WHITE_VALUE - from[i]);
      return;
    }
  }
}
