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

// What the graphics operations draw on: the video memory, or the target of
// a DrawingTarget while one lives.
Screen& screen();

// The video memory itself, which is what is presented.
Screen& videomemory();

// While one lives, screen() and with it every graphics operation work on
// `target` instead, and the video memory stays as it is and goes on being
// presented: for drawing that is shown another way, such as text drawn in
// picture pixels and shown zoomed. The drawing state (colours, text style)
// goes over to the target and comes back with what was set meanwhile.
class DrawingTarget {
 public:
  explicit DrawingTarget(Screen& target);
  ~DrawingTarget();
  DrawingTarget(const DrawingTarget&) = delete;
  DrawingTarget& operator=(const DrawingTarget&) = delete;

 private:
  Screen* previous_;
};

// Puts the screen and device state back to their start values (black, white
// drawing colour, font 0 size 1).
void resetscreen();
