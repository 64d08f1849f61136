#pragma once

#include <cstdint>

// Whole rows of 4-bit picture files at a time, for the writer and the reader.

// Writes the `width` pixels of one picture row as a file row of `rowlength`
// bytes: each pixel as the file palette index of its colour (bmpcolor,
// cut to four bits), two a byte with the even column in the high four bits,
// then zero bytes up to the row's end.
void encodebmprow(const uint8_t* pixels, uint32_t width, uint8_t* row, uint32_t rowlength);

// Turns the bytes of 4-bit file rows into display colours through a file's
// palette, both pixels of a byte at once; sixteen bytes at once when the
// palette gives each index the colour of the colour correspondence, as the
// program's own files do.
class BmpPairs {
 public:
  // `palette`: the display colour of each of the sixteen file indexes.
  explicit BmpPairs(const uint8_t* palette);
  // Decodes the first `count` pixels of a file row into `to`.
  void decode(const uint8_t* row, uint32_t count, uint8_t* to) const;

 private:
  uint8_t pairs_[256][2];
  bool ownpalette_ = true;
};
