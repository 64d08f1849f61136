#pragma once

#include <cstdint>

// The mouse pointer as the display composites it: a 16 x 16 AND/XOR shape
// drawn over the presented frame, never into the screen array.
struct Pointer {
  const uint16_t* shape = nullptr;  // 16 screen-mask words, then 16 cursor-mask words
  int hotx = 0;
  int hoty = 0;
  int hidecount = -1;    // shown exactly when 0
  bool present = false;  // a mouse was found by initmouse
  uint64_t version = 0;  // grows on every change of shape or visibility
};

Pointer& pointer();
void resetpointer();

// The colour index that pointer pixel (col, row) of the shape gives over a
// screen colour: (screen AND mask) XOR cursor on all four bits.
int pointercolor(const uint16_t* shape, int col, int row, int screencolor);
