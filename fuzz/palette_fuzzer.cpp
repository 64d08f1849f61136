// Feeds arbitrary bytes to the palette file readers as LOAD PALETTE reads a
// file's text, and checks what a read promises: a text accepted gives at
// least one colour of 24 bits; the sixteen colours it gives a picture, written
// in each format, read back as the same colours, and written again are the
// same bytes.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "palettefiles/palettefiles.h"

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "palette_fuzzer: %s\n", what);
  std::abort();
}

void roundtrip(const PaletteFormat& format, const Palette& palette) {
  const std::string text = format.write(palette, "fuzz");
  std::vector<uint32_t> back;
  if (!readpalettetext(reinterpret_cast<const uint8_t*>(text.data()), text.size(), back)) {
    fail("a written palette is refused");
  }
  if (takencolors(back, VGA_PALETTE) != palette) fail("a written palette reads back otherwise");
  if (format.write(takencolors(back, VGA_PALETTE), "fuzz") != text) {
    fail("a palette read back is written otherwise");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > PALETTE_MAX_BYTES) return 0;
  std::vector<uint32_t> colors;
  if (!readpalettetext(data, size, colors)) return 0;
  if (colors.empty()) fail("a palette without a colour was accepted");
  for (const uint32_t c : colors) {
    if (c > 0xFFFFFF) fail("a colour has more than 24 bits");
  }
  const Palette palette = takencolors(colors, VGA_PALETTE);
  for (const PaletteFormat* format : PALETTE_FORMATS) roundtrip(*format, palette);
  return 0;
}
