#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "format/format.h"
#include "palettefiles/paletteformat.h"
#include "platform/palette.h"
#include "safewrite/writefailure.h"

// Palette files: GIMP palettes, JASC palettes and plain lists of hexadecimal
// colours, read by what the text holds and written by the name's extension,
// a GIMP palette for any other name; and the palette of any picture file the
// program opens.

// The table, the plain list last, as it claims every text.
extern const std::array<const PaletteFormat*, 3> PALETTE_FORMATS;

// A palette file's text is at most this long; no palette of the formats
// needs more, and a longer file is refused unread.
constexpr size_t PALETTE_MAX_BYTES = 1 << 20;

// The colours of a palette file's bytes, every entry in its order: the
// text after a UTF-8 byte order mark, read by the format whose first line it
// has. False for bytes that break the format's rules, for a NUL byte
// anywhere (no text file) and for a text without a colour.
bool readpalettetext(const uint8_t* bytes, size_t length, std::vector<uint32_t>& colors);

// The format that writes a file named `name`.
const PaletteFormat& paletteformatofname(const std::string& name);

enum class PaletteLoad {
  DONE,
  NOTFOUND,   // the file cannot be opened
  MALFORMED,  // no palette file of the formats, nor a picture, or too long
  NOPALETTE,  // a picture without a palette of its own (true colour)
  NOROOM,     // a picture without room for its reading
};

// Reads the colours of the file `filename`: a picture file of a format the
// program opens, claimed by its first bytes, gives its palette (the sixteen
// colours OPEN gives the picture when the palette has at most sixteen
// entries, else the file's entries); any other file is read as a palette
// file. `progress` is told of a picture's rows.
PaletteLoad loadpalettefile(const char* filename, const Progress& progress,
                            std::vector<uint32_t>& colors);

// Writes the sixteen colours to `filename` through the crash-safe writer in
// the format of the name, a GIMP palette named after the file; false with
// the reason in `failure`.
bool savepalettefile(const char* filename, const Palette& colors, WriteFailure& failure);

// The palette that a file's colours give a picture whose palette is
// `current`: the file's first sixteen entries, and where it has fewer, the
// picture's own colours at the indexes after them.
Palette takencolors(const std::vector<uint32_t>& file, const Palette& current);
