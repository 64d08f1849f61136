#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/palette.h"

// A palette file format: a test of the text's first line, a strict reader
// and a writer, one row of the table in paletteformats.cpp. The text is
// given without its UTF-8 byte order mark.
struct PaletteFormat {
  const char* name;       // as the user knows it, "GIMP"
  const char* extension;  // the names the writer is chosen for, in any case
  // Whether the text is this format's by its first line; the plain list,
  // which has no first line of its own, claims every text.
  bool (*claims)(std::string_view text);
  // Every entry of the file, 0xRRGGBB in its order, however many; false for a
  // text that breaks any rule of the format, or that holds no colour.
  bool (*read)(std::string_view text, std::vector<uint32_t>& colors);
  // The file of the sixteen colours; `title` is the palette's name, for the
  // formats that keep one.
  std::string (*write)(const Palette& colors, const std::string& title);
};

extern const PaletteFormat GIMP_PALETTE;
extern const PaletteFormat JASC_PALETTE;
extern const PaletteFormat HEX_PALETTE;
