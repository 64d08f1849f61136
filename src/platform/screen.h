#pragma once

#include <cstdint>

#include "graphics.h"

// The video memory and the device state that the graphics operations keep.
// Pixels hold the low four bits of whatever colour was written.
struct Screen {
  uint8_t pixels[SCREEN_HEIGHT][SCREEN_WIDTH];
  int color = 15;
  int fillcolor = 15;
  int font = 0;
  int charsize = 1;
  // Grows on every change of the pixels, so the display knows when to present.
  uint64_t version = 0;
};

Screen& screen();

// Puts the screen and device state back to their start values (black, white
// drawing colour, font 0 size 1).
void resetscreen();
