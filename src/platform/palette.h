#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Sixteen colours, pixel values moved to other values, and the nearest of a
// palette's colours.

// Sixteen colours as 0xRRGGBB.
using Palette = std::array<uint32_t, 16>;

// The sixteen VGA colours.
extern const Palette VGA_PALETTE;

// A new value for each pixel value 0-15; the values above 15 (the fills'
// markers) keep theirs.
using ColorMap = std::array<uint8_t, 16>;

// The map that keeps every value.
ColorMap identitymap();

// The index of the colour of `among` nearest to `rgb` (0xRRGGBB) by the
// squared distance of red, green and blue: `own` where it is as near as any
// (so a colour found at its own place keeps it), else the lowest such index.
int nearestcolor(uint32_t rgb, const Palette& among, int own = -1);

// Each value of a picture in the colours `from` to the nearest of `to`,
// keeping its own where its colour is as near there as anywhere.
ColorMap nearestmap(const Palette& from, const Palette& to);

// Whether the values `present` (bit v for value v) go to values of their
// own: then `back` takes each of them back, and values outside it to
// themselves.
bool invertible(const ColorMap& map, uint16_t present, ColorMap& back);

// The values 0-15 that occur among `count` bytes, as bits; the bytes above
// 15 are left out.
uint16_t presentvalues(const uint8_t* bytes, size_t count);

// Replaces each byte v below 16 of `count` bytes by map[v], in place.
void mapvalues(uint8_t* bytes, size_t count, const ColorMap& map);
