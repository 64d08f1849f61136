#pragma once

#include <algorithm>
#include <cstdint>

#include "canvas/canvas.h"

// The part of the picture that the view shows at the present scroll position:
// picture columns [col0, col1) and rows [row0, row1), of which below 1x one
// in `step` along each side, from the first. These are exactly the pixels
// whose block Canvas::iswithin accepts, so loops over the picture's bytes
// can paint what is on the screen without asking the canvas for each pixel.
struct ViewWindow {
  uint32_t col0;
  uint32_t col1;
  uint32_t row0;
  uint32_t row1;
  uint32_t step;
  Canvas& canvas;

  explicit ViewWindow(Canvas& c)
      : col0(c.xbegin),
        col1(end(c.xbegin, c.topicture(c.right, c.bottom).x - c.left, c.width())),
        row0(c.ybegin),
        row1(end(c.ybegin, c.topicture(c.right, c.bottom).y - c.top, c.height())),
        step(static_cast<uint32_t>(c.perpixel())),
        canvas(c) {}

  bool showsrow(uint32_t row) const {
    return row >= row0 && row < row1 && (step == 1 || (row - row0) % step == 0);
  }
  bool shows(uint32_t col, uint32_t row) const {
    return col >= col0 && col < col1 && (step == 1 || (col - col0) % step == 0) && showsrow(row);
  }
  // Shows `value` for a picture pixel of a row that the window shows; below
  // 1x only the columns it shows take it.
  void show(uint32_t col, uint32_t row, int value) const {
    if (step != 1 && (col - col0) % step != 0) return;
    const Point at = canvas.position(col, row);
    canvas.showpixel(canvas.toscreen(at.x, at.y), value);
  }

 private:
  // One past the last position shown: `span` + 1 picture pixels from
  // `begin`, no further than the picture's `size`.
  static uint32_t end(uint32_t begin, int span, uint32_t size) {
    if (span < 0) return begin;
    return static_cast<uint32_t>(
        std::min<uint64_t>(static_cast<uint64_t>(begin) + static_cast<uint64_t>(span) + 1, size));
  }
};
