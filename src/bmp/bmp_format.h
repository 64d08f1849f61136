#pragma once

#include <cstdint>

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

// Fills `header` with the 118 header bytes of a width x height picture.
void writebmpheader(uint8_t (&header)[BMP_HEADER_SIZE], uint32_t width, uint32_t height);

// Stores `value` little-endian at `at`, and reads it back.
void putle32(uint8_t* at, uint32_t value);
uint32_t getle32(const uint8_t* at);
uint16_t getle16(const uint8_t* at);

// The display colour nearest to a colour of a file: nearest to the file
// palette entry that the colour correspondence gives each display colour, so
// the program's own files keep their exact colours. A small cache keeps
// true-colour pictures fast.
class ColorMatcher {
 public:
  ColorMatcher();
  int nearest(uint8_t red, uint8_t green, uint8_t blue);

 private:
  static constexpr int CACHE = 4096;
  uint32_t keys_[CACHE];
  uint8_t colors_[CACHE];
};
