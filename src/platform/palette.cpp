/*
 * Reduces pictures of 16-colour pixel values to other palettes and back. A table from nearestmap
 * says which value each colour goes to, mapvalues applies it to the pixels in place, and
 * presentvalues with invertible tells whether the values in use can be restored afterwards. The
 * two pixel loops hand whole blocks to the shuffle code where the processor supports it, and the
 * plain loops finish from the count of bytes already done. Bytes above 15 pass through unmapped
 * and uncounted on both paths.
 */
#include "platform/palette.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PIXRA_SHUFFLE 1
#endif

// The loops over a whole picture run through the byte shuffle of AVX2 or
// SSSE3 (thirty-two or sixteen table look-ups at once) where the processor
// has it, at the speed of a plain pass over the memory, and byte by byte
// elsewhere.

namespace {

// Squared distance needs no root, as only comparisons are made; its maximum, 3 * 255 * 255 =
// 195075, fits an int.
int distance(uint32_t a, uint32_t b) {
  const int dr = static_cast<int>(a >> 16 & 255) - static_cast<int>(b >> 16 & 255);
  const int dg = static_cast<int>(a >> 8 & 255) - static_cast<int>(b >> 8 & 255);
  const int db = static_cast<int>(a & 255) - static_cast<int>(b & 255);
  return dr * dr + dg * dg + db * db;
}

void mapplain(uint8_t* bytes, size_t count, const ColorMap& map) {
  for (size_t i = 0; i < count; i++) {
    if (bytes[i] < 16) bytes[i] = map[bytes[i]];
  }
}

uint16_t presentplain(const uint8_t* bytes, size_t count) {
  uint16_t present = 0;
  for (size_t i = 0; i < count; i++) {
    // The test for 16 comes first because the bytes above 15 have no bit in the 16-bit result.
    if (bytes[i] < 16) present = static_cast<uint16_t>(present | 1u << bytes[i]);
  }
  return present;
}

#ifdef PIXRA_SHUFFLE

bool hasshuffle() {
  // The processor is asked once, at the first call, and the answer is kept.
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

bool haswideshuffle() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

// The same thirty-two bytes at a time, where AVX2 shuffles both halves of a
// register by the same table.
__attribute__((target("avx2"))) size_t mapshuffledwide(uint8_t* bytes, size_t count,
                                                       const ColorMap& map) {
  // The 256-bit shuffle looks up within each 128-bit half separately, so both halves need a copy
  // of the table.
  const __m256i table =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(map.data())));
  const __m256i fifteen = _mm256_set1_epi8(15);
  size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    auto* at = reinterpret_cast<__m256i*>(bytes + i);
    const __m256i v = _mm256_loadu_si256(at);
    // Saturating subtraction of 15 leaves 0 exactly for the bytes 0-15, so this mask is all ones
    // for them and zero for the rest.
    const __m256i small = _mm256_cmpeq_epi8(_mm256_subs_epu8(v, fifteen), _mm256_setzero_si256());
    _mm256_storeu_si256(at, _mm256_blendv_epi8(v, _mm256_shuffle_epi8(table, v), small));
  }
  // The caller must map the remaining bytes, up to 31 of them, itself.
  return i;
}

// Bytes above 15 are kept: the shuffle looks them up by their low four bits
// (or gives 0), and the blend puts them back.
__attribute__((target("ssse3"))) size_t mapshuffled(uint8_t* bytes, size_t count,
                                                    const ColorMap& map) {
  const __m128i table = _mm_loadu_si128(reinterpret_cast<const __m128i*>(map.data()));
  const __m128i fifteen = _mm_set1_epi8(15);
  size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    auto* at = reinterpret_cast<__m128i*>(bytes + i);
    const __m128i v = _mm_loadu_si128(at);
    const __m128i small = _mm_cmpeq_epi8(_mm_subs_epu8(v, fifteen), _mm_setzero_si128());
    const __m128i mapped = _mm_shuffle_epi8(table, v);
    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(small, mapped), _mm_andnot_si128(small, v)));
  }
  return i;
}

// One bit a value: the low and high bytes of 1 << v looked up apart.
__attribute__((target("ssse3"))) uint16_t presentshuffled(const uint8_t* bytes, size_t count,
                                                          size_t& done) {
  const __m128i low = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m128i high = _mm_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 4, 8, 16, 32, 64, -128);
  const __m128i fifteen = _mm_set1_epi8(15);
  __m128i lows = _mm_setzero_si128();
  __m128i highs = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    const __m128i small = _mm_cmpeq_epi8(_mm_subs_epu8(v, fifteen), _mm_setzero_si128());
    // Without the mask a byte such as 0x13 would be looked up as 3 and wrongly reported present.
    lows = _mm_or_si128(lows, _mm_and_si128(small, _mm_shuffle_epi8(low, v)));
    highs = _mm_or_si128(highs, _mm_and_si128(small, _mm_shuffle_epi8(high, v)));
  }
  done = i;
  uint8_t l[16];
  uint8_t h[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(l), lows);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(h), highs);
  unsigned present = 0;
  // Folds the sixteen lanes into one word. A value 10 gives 0 in lows and 4 in highs, and 4 << 8
  // is bit 10.
  for (int k = 0; k < 16; k++) present |= l[k] | h[k] << 8;
  return static_cast<uint16_t>(present);
}

#endif

}  // namespace

const Palette VGA_PALETTE = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                             0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                             0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

ColorMap identitymap() {
  ColorMap map;
  for (int v = 0; v < 16; v++) map[v] = static_cast<uint8_t>(v);
  return map;
}

int nearestcolor(uint32_t rgb, const Palette& among, int own) {
  int best = 0;
  int bestdistance = distance(rgb, among[0]);
  for (int c = 1; c < 16; c++) {
    const int d = distance(rgb, among[c]);
    // The strict comparison keeps the lowest index among equally near colours.
    if (d < bestdistance) {
      bestdistance = d;
      best = c;
    }
  }
  // With equal colours at 2 and 9, own = 9 gives 9 rather than 2; the default of -1 skips this.
  if (own >= 0 && own < 16 && distance(rgb, among[own]) == bestdistance) return own;
  return best;
}

ColorMap nearestmap(const Palette& from, const Palette& to) {
  ColorMap map;
  for (int v = 0; v < 16; v++) map[v] = static_cast<uint8_t>(nearestcolor(from[v], to, v));
  return map;
}

bool invertible(const ColorMap& map, uint16_t present, ColorMap& back) {
  // Overwrites back before map is read, so the two must not be the same object. After a false
  // result back is only partly filled.
  back = identitymap();
  uint16_t taken = 0;
  for (int v = 0; v < 16; v++) {
    if ((present >> v & 1) == 0) continue;
    // Two present values sharing a target cannot be told apart later: if 0 and 1 both go to 5, the
    // second finds bit 5 taken.
    if ((taken >> map[v] & 1) != 0) return false;
    taken = static_cast<uint16_t>(taken | 1u << map[v]);
    back[map[v]] = static_cast<uint8_t>(v);
  }
  return true;
}

uint16_t presentvalues(const uint8_t* bytes, size_t count) {
  size_t done = 0;
  uint16_t present = 0;
#ifdef PIXRA_SHUFFLE
  if (hasshuffle()) present = presentshuffled(bytes, count, done);
#endif
  return static_cast<uint16_t>(present | presentplain(bytes + done, count - done));
}

void mapvalues(uint8_t* bytes, size_t count, const ColorMap& map) {
  size_t done = 0;
#ifdef PIXRA_SHUFFLE
  if (haswideshuffle()) {
    done = mapshuffledwide(bytes, count, map);
  } else if (hasshuffle()) {
    done = mapshuffled(bytes, count, map);
  }
#endif
  // Starting at done matters: a byte mapped twice would be wrong, for instance under a map that
  // swaps 1 and 2. Of 50 bytes, AVX2 maps 32 and this loop 18.
  mapplain(bytes + done, count - done, map);
}
