#pragma once

#include <cstdint>

#include "platform/palette.h"

// The picture file form the program writes: a 118-byte header (file header,
// 40-byte information header, 16-entry palette), then the rows bottom-up, two
// pixels a byte, each row padded to a multiple of 4 bytes.

constexpr uint32_t BMP_HEADER_SIZE = 118;

// The file palette in blue, green, red order, by file palette index.
extern const uint8_t BMP_PALETTE[16][3];

// The colour correspondence of picture files: display colour d is written as
// file palette index bmpcolor(d), and file index f is read as display colour
// bmpcolor(f). The table only swaps pairs, so it serves both ways; values
// outside 0-15 pass unchanged.
int bmpcolor(int col);

// Bytes of one 4-bit file row for a picture `width` pixels wide.
uint32_t bmprowlength(uint32_t width);

// Fills `header` with the 118 header bytes of a width x height picture
// whose values have the file colours `entries` (as filecolors gives them),
// each at its file index through the colour correspondence.
void writebmpheader(uint8_t (&header)[BMP_HEADER_SIZE], uint32_t width, uint32_t height,
                    const Palette& entries);

// Stores `value` little-endian at `at`, and reads it back.
void putle32(uint8_t* at, uint32_t value);
uint32_t getle32(const uint8_t* at);
uint16_t getle16(const uint8_t* at);

// A file palette of at most this many entries is the picture's own: every
// index is kept, and the entries become the picture's colours. A file of
// more colours has its colours matched to the nearest of sixteen.
constexpr uint32_t KEPT_ENTRIES = 16;

// The colours a file holds for a picture's colours, by display colour: the
// VGA colours are the program's own file palette (BMP_PALETTE through the
// colour correspondence), any other colours are written as they are.
Palette filecolors(const Palette& colors);
// The reverse, for a file palette read: the program's own file palette is
// the VGA colours, any other palette is the picture's as it is.
Palette picturecolors(const Palette& file);

// The display colour nearest to a colour of a file: nearest to the colour
// each display colour of `colors` has in a file (filecolors), so the
// program's own files keep their exact colours. A small cache keeps
// true-colour pictures fast.
class ColorMatcher {
 public:
  explicit ColorMatcher(const Palette& colors = VGA_PALETTE);
  int nearest(uint8_t red, uint8_t green, uint8_t blue);

 private:
  static constexpr int CACHE = 4096;
  Palette file_;
  uint32_t keys_[CACHE];
  uint8_t colors_[CACHE];
};
