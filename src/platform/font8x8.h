#pragma once

#include <cstdint>

// The 8 x 8 bitmap font of the graphics device, font 0, in code page 437
// order: eight rows per character, top row first, the leftmost pixel in the
// high bit. Indexed by the character's byte taken as unsigned.
extern const uint8_t FONT8X8[256][8];
