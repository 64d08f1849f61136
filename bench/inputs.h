#pragma once

#include <cstdint>

// The benchmark pictures, shared by make-input and the microbenchmarks.
struct BenchInput {
  unsigned seedx;  // a point of the region a fill benchmark fills
  unsigned seedy;
};

// Draws the picture of `kind` into w x h pixels (both at least 8):
//   noise      random colours;
//   open       a white picture framed in black with a few black blocks;
//   serpentine one-pixel black walls leaving a one-pixel corridor that snakes
//              down the picture, turning back at every row pair;
//   spiral     a one-pixel corridor winding from the border to the centre;
//   columns    a spiral in the left 32nd, and one-pixel corridors down the
//              rest cut across every 32 rows, of the same white;
//   drawing    shapes, lines, strokes, sprays and patterned fills in all
//              sixteen colours, as a user draws them.
// False for an unknown kind.
bool makeinput(const char* kind, uint8_t* pixels, unsigned w, unsigned h, BenchInput& input);
