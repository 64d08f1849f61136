/*
 * Holds the byte-level rules of 4-bit BMP files that the writing and reading code share: colour
 * order, row length, little-endian fields and the header. The exchange in bmpcolor links file
 * palette slots to display colours throughout. filecolors and picturecolors translate whole
 * palettes, and ColorMatcher searches the translated one, remembering its answers.
 */
#include "bmp/bmp_format.h"

#include <cstring>

#include "platform/palette.h"

const uint8_t BMP_PALETTE[16][3] = {
    {0, 0, 0},     {0, 0, 128},     {0, 128, 0},     {0, 128, 128},   {128, 0, 0}, {128, 0, 128},
    {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},     {0, 255, 0}, {0, 255, 255},
    {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
};

namespace {

// Exchanges bits 0 and 2 and keeps bits 1 and 3: 3 (0011) becomes 6 (0110), and 6 becomes 3 again.
constexpr int COLOR_CORRESPONDENCE[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

}  // namespace

int bmpcolor(int col) {
  return col >= 0 && col < 16 ? COLOR_CORRESPONDENCE[col] : col;
}

uint32_t bmprowlength(uint32_t width) {
  // An odd last pixel takes a byte of its own: 9 pixels need 5 bytes, padded to 8.
  uint32_t length = (width + 1) / 2;
  if (length % 4 != 0) length += 4 - length % 4;
  return length;
}

void putle32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; i++) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t getle32(const uint8_t* at) {
  return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

uint16_t getle16(const uint8_t* at) {
  return static_cast<uint16_t>(at[0] | at[1] << 8);
}

void writebmpheader(uint8_t (&header)[BMP_HEADER_SIZE], uint32_t width, uint32_t height,
                    const Palette& entries) {
  const uint32_t pixelbytes = bmprowlength(width) * height;
  // Fields not set below stay zero, among them the compression (plain) and the colour count, where
  // zero means all sixteen.
  memset(header, 0, sizeof header);
  header[0] = 'B';
  header[1] = 'M';
  putle32(header + 2, pixelbytes + BMP_HEADER_SIZE);
  putle32(header + 10, BMP_HEADER_SIZE);
  putle32(header + 14, 40);
  putle32(header + 18, width);
  putle32(header + 22, height);
  header[26] = 1;
  header[28] = 4;
  putle32(header + 34, pixelbytes);
  putle32(header + 38, 3780);
  putle32(header + 42, 3780);
  for (int i = 0; i < 16; i++) {
    // Slot i gets the colour of the display colour written as i: slot 4 takes entries[1].
    const uint32_t rgb = entries[bmpcolor(i)];
    uint8_t* entry = header + 54 + 4 * i;
    entry[0] = static_cast<uint8_t>(rgb);
    entry[1] = static_cast<uint8_t>(rgb >> 8);
    entry[2] = static_cast<uint8_t>(rgb >> 16);
  }
}

namespace {

// The program's own file palette by display colour, as 0xRRGGBB.
Palette ownfilepalette() {
  Palette file;
  for (int d = 0; d < 16; d++) {
    const uint8_t* bgr = BMP_PALETTE[bmpcolor(d)];
    file[d] = static_cast<uint32_t>(bgr[2] << 16 | bgr[1] << 8 | bgr[0]);
  }
  return file;
}

const Palette OWN_FILE_PALETTE = ownfilepalette();

}  // namespace

Palette filecolors(const Palette& colors) {
  return colors == VGA_PALETTE ? OWN_FILE_PALETTE : colors;
}

Palette picturecolors(const Palette& file) {
  return file == OWN_FILE_PALETTE ? VGA_PALETTE : file;
}

ColorMatcher::ColorMatcher(const Palette& colors) : file_(filecolors(colors)) {
  memset(keys_, 0, sizeof keys_);
  memset(colors_, 0, sizeof colors_);
}

int ColorMatcher::nearest(uint8_t red, uint8_t green, uint8_t blue) {
  // Keys carry a bit above the 24 colour bits, so an empty slot never matches.
  const uint32_t key = 0x1000000u | red << 16 | green << 8 | blue;
  // The top 12 bits of the 32-bit product give a slot from 0 to 4095, within CACHE.
  const uint32_t slot = (key * 2654435761u) >> 20;
  if (keys_[slot] == key) return colors_[slot];
  const int best = nearestcolor(key & 0xFFFFFF, file_);
  // Replaces whatever colour shared the slot, which costs that one a new search but never a wrong
  // answer.
  keys_[slot] = key;
  colors_[slot] = static_cast<uint8_t>(best);
  return best;
}
