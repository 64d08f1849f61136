#pragma once

// Colours a drawing call takes besides the sixteen display colours 0-15.
// Canvas::setpixel turns each into a colour of its own for every pixel.

// The opposite of the colour already there (15 minus it): drawing the same
// shape twice in this colour puts the picture back, so it serves previews.
constexpr int INVERT = -1;
// The selection repeated over the picture from its top-left corner, and the
// same with every colour inverted.
constexpr int PATTERN = -2;
constexpr int INVERSE_PATTERN = -3;

// Whether a colour is one of the two pattern colours.
constexpr bool ispattern(int color) {
  return color == PATTERN || color == INVERSE_PATTERN;
}

// The colour of a new or cleared picture; a colour's opposite is WHITE minus it.
constexpr int WHITE = 15;
