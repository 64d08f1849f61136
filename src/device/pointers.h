#pragma once

#include <cstdint>

// The seven pointer shapes: 16 screen-mask words and 16 cursor-mask words,
// bit 15 the leftmost column, with their hot spots.
extern const uint16_t PENCIL[32];
extern const uint16_t PENCIL2[32];
extern const uint16_t POINT1[32];
extern const uint16_t POINT2[32];
extern const uint16_t FILL[32];
extern const uint16_t DROPPER[32];
extern const uint16_t RUBBER[32];

constexpr int PENCIL_X = 0, PENCIL_Y = 15;
constexpr int PENCIL2_X = 7, PENCIL2_Y = 6;
constexpr int POINT1_X = 0, POINT1_Y = 0;
constexpr int POINT2_X = 0, POINT2_Y = 0;
constexpr int FILL_X = 2, FILL_Y = 14;
constexpr int DROPPER_X = 0, DROPPER_Y = 15;
constexpr int RUBBER_X = 5, RUBBER_Y = 0;
