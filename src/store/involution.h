#pragma once

#include <cstdint>

// The whole-picture operations that are their own inverse row by row: each
// works on a band of rows at a time and leaves the others as they are, so
// that running it again over the bands it went through takes them back.
enum class Involution : uint32_t {
  NONE = 0,
  REVERSEROWS = 1,   // each row's pixels in the opposite order
  MIRRORROWS = 2,    // row y and row h - 1 - y change places
  INVERTVALUES = 3,  // each pixel value v becomes 15 - v
};

// The rows a band is counted in: all of them, or for MIRRORROWS the upper
// half, each taking its mirror row with it.
uint32_t involutionrows(Involution op, uint32_t height);

// Runs `op` over rows [first, first + count) of the w x h pixels `bytes`
// (for MIRRORROWS, and their mirror rows).
void involute(Involution op, uint8_t* bytes, uint32_t w, uint32_t h, uint32_t first,
              uint32_t count);
