#pragma once

#include <algorithm>
#include <cstdint>

#include "canvas/canvas.h"

// The part of the picture that the view shows at the present scroll position:
// picture columns [col0, col1) and rows [row0, row1). These are exactly the
// positions whose screen point (left + column - xbegin, top + row - ybegin)
// Canvas::iswithin accepts at the view's fixed magnification of 1.0, so loops
// over the picture's bytes can paint what is on the screen without a call per
// pixel.
struct ViewWindow {
  uint32_t col0;
  uint32_t col1;
  uint32_t row0;
  uint32_t row1;
  int left;
  int top;

  explicit ViewWindow(const Canvas& canvas)
      : col0(canvas.xbegin),
        col1(end(canvas.xbegin, canvas.right - canvas.left, canvas.width)),
        row0(canvas.ybegin),
        row1(end(canvas.ybegin, canvas.bottom - canvas.top, canvas.height)),
        left(canvas.left),
        top(canvas.top) {}

  bool showsrow(uint32_t row) const { return row >= row0 && row < row1; }
  bool shows(uint32_t col, uint32_t row) const {
    return col >= col0 && col < col1 && showsrow(row);
  }
  int screenx(uint32_t col) const { return left + static_cast<int>(col - col0); }
  int screeny(uint32_t row) const { return top + static_cast<int>(row - row0); }

 private:
  // One past the last position shown: `span` + 1 view pixels from `begin`,
  // no further than the picture's `size`.
  static uint32_t end(uint32_t begin, int span, uint32_t size) {
    if (span < 0) return begin;
    return static_cast<uint32_t>(
        std::min<uint64_t>(static_cast<uint64_t>(begin) + static_cast<uint64_t>(span) + 1, size));
  }
};
