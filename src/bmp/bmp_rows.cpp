#include "bmp/bmp_rows.h"

#include <cstring>

#include "platform/bytes16.h"

namespace {

// The colour correspondence exchanges bits 0 and 2 of the colours 0-15 (red
// and blue); any other byte keeps its low four bits.
uint8_t fileindex(uint8_t pixel) {
  const uint8_t swapped = (pixel & 10) | (pixel & 1) << 2 | (pixel >> 2 & 1);
  return pixel < 16 ? swapped : pixel & 15;
}

using Words8 = uint16_t __attribute__((vector_size(16)));
using Words16 = uint16_t __attribute__((vector_size(32)));
using Bytes8 = uint8_t __attribute__((vector_size(8)));

// Red and blue exchanged in both halves of every byte: bits 0 and 2 of each
// four, the colour correspondence both ways.
Words8 exchanged(Words8 packed) {
  const Words8 exchange = ((packed >> 2) ^ packed) & 0x1111;
  return packed ^ (exchange | exchange << 2);
}

// fileindex of sixteen pixels, packed two a byte into eight file bytes.
void encode16(const uint8_t* pixels, uint8_t* out) {
  Bytes16 v;
  memcpy(&v, pixels, sizeof v);
  const Bytes16 swapped = (v & 10) | (v & 1) << 2 | (v >> 2 & 1);
  const Bytes16 beyond = v > 15;  // all ones where the byte is no colour
  const Bytes16 index = (swapped & ~beyond) | (v & 15 & beyond);
  // Each 16-bit lane holds an even pixel in its low byte and the odd one
  // after it in its high byte: the file byte is even << 4 | odd.
  Words8 lanes;
  memcpy(&lanes, &index, sizeof lanes);
  const Bytes8 packed = __builtin_convertvector((lanes << 4 | lanes >> 8) & 0xFF, Bytes8);
  memcpy(out, &packed, sizeof packed);
}

// Thirty-two colours (0-15) into sixteen file bytes: packed two a byte as
// they are, then red and blue exchanged in both halves of every byte at once.
// The pixels are or-ed into `seen`, which tells afterwards whether they were
// all colours indeed.
void encodecolours32(const uint8_t* pixels, uint8_t* out, Words16& seen) {
  Words16 lanes;
  memcpy(&lanes, pixels, sizeof lanes);
  seen |= lanes;
  Words8 packed;
  const Bytes16 bytes = __builtin_convertvector((lanes << 4 | lanes >> 8) & 0xFF, Bytes16);
  memcpy(&packed, &bytes, sizeof packed);
  packed = exchanged(packed);
  memcpy(out, &packed, sizeof packed);
}

// The pixels of a row that are nearly always colours: encoded by thirty-two
// at a time as if they were, which holds when `seen` shows no byte beyond 15;
// returns the number of pixels done, none when that did not hold. Processors
// with 32-byte vector operations (AVX2) get a build of their own, chosen when
// the program starts.
#if defined(__x86_64__)
__attribute__((target_clones("default", "avx2")))
#endif
uint32_t
encodecolours(const uint8_t* pixels, uint32_t width, uint8_t* out) {
  Words16 seen = {};
  uint32_t k = 0;
  for (; k + 32 <= width; k += 32, out += 16) encodecolours32(pixels + k, out, seen);
  for (int j = 0; j < 16; j++) {
    if ((seen[j] & 0xF0F0) != 0) return 0;
  }
  return k;
}

}  // namespace

void encodebmprow(const uint8_t* pixels, uint32_t width, uint8_t* row, uint32_t rowlength) {
  uint32_t k = encodecolours(pixels, width, row);
  uint8_t* out = row + k / 2;
  for (; k + 16 <= width; k += 16, out += 8) encode16(pixels + k, out);
  for (; k + 2 <= width; k += 2) {
    *out++ = static_cast<uint8_t>(fileindex(pixels[k]) << 4 | fileindex(pixels[k + 1]));
  }
  if (k < width) *out++ = static_cast<uint8_t>(fileindex(pixels[k]) << 4);
  const uint32_t used = static_cast<uint32_t>(out - row);
  if (used < rowlength) memset(out, 0, rowlength - used);
}

namespace {

// Sixteen file bytes of a file in the program's own palette into thirty-two
// colours: red and blue exchanged in both halves of every byte at once, then
// each byte widened to the pair of its high half and its low half.
void decodecolours32(const uint8_t* row, uint8_t* to) {
  Words8 packed;
  memcpy(&packed, row, sizeof packed);
  packed = exchanged(packed);
  Bytes16 bytes;
  memcpy(&bytes, &packed, sizeof bytes);
  // Each 16-bit lane gets the even pixel in its low byte, the odd one after it.
  Words16 lanes = __builtin_convertvector(bytes, Words16);
  lanes = lanes >> 4 | (lanes & 15) << 8;
  memcpy(to, &lanes, sizeof lanes);
}

// The file bytes of a row decoded by sixteen at a time, from the first of
// `bytes`; returns how many were done. Processors with 32-byte vector
// operations (AVX2) get a build of their own, chosen when the program starts.
#if defined(__x86_64__)
__attribute__((target_clones("default", "avx2")))
#endif
uint32_t
decodecolours(const uint8_t* row, uint32_t bytes, uint8_t* to) {
  uint32_t j = 0;
  for (; j + 16 <= bytes; j += 16) decodecolours32(row + j, to + 2 * j);
  return j;
}

}  // namespace

BmpPairs::BmpPairs(const uint8_t* palette) {
  for (int byte = 0; byte < 256; byte++) {
    pairs_[byte][0] = palette[byte >> 4];
    pairs_[byte][1] = palette[byte & 15];
  }
  for (int index = 0; index < 16; index++) {
    if (palette[index] != fileindex(static_cast<uint8_t>(index))) ownpalette_ = false;
  }
}

// The pairs of the table give every byte's colours; with the program's own
// palette the vector operations give the same colours faster, and the table
// the few bytes after the last sixteen.
void BmpPairs::decode(const uint8_t* row, uint32_t count, uint8_t* to) const {
  const uint32_t whole = count / 2;
  uint32_t j = ownpalette_ ? decodecolours(row, whole, to) : 0;
  for (; j < whole; j++) memcpy(to + 2 * j, pairs_[row[j]], 2);
  if (count % 2 != 0) to[count - 1] = pairs_[row[whole]][0];
}
