/*
 * Loads colours from a picture or a palette text and saves them as text. The picture formats are
 * tested first, because the plain list claims any text and would otherwise be handed pictures too.
 * What no picture format claims is read whole and goes to the first palette format that accepts
 * it.
 */
#include "palettefiles/palettefiles.h"

#include <algorithm>
#include <string_view>

#include "bmp/bmp_reader.h"
#include "files/picturefiles.h"
#include "safewrite/replacingfile.h"

const std::array<const PaletteFormat*, 3> PALETTE_FORMATS = {&GIMP_PALETTE, &JASC_PALETTE,
                                                             &HEX_PALETTE};

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The file's name without its directory and its extension.
std::string titleof(const std::string& path) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as the
  // name.
  std::string name = path.substr(path.rfind('/') + 1);
  const size_t dot = name.rfind('.');
  // A dot in front is no extension: ".gpl" stays whole, while "art/a.b.gpl" gives "a.b".
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

// A palette of at most sixteen entries is the picture's own: its colours are
// those OPEN gives the picture's values, the values without an entry the VGA
// colours. A longer palette gives its entries in the file's order.
PaletteLoad picturepalette(const char* filename, const Progress& progress,
                           std::vector<uint32_t>& colors) {
  Picture picture;
  switch (openpicture(filename, progress, picture)) {
    case OpenResult::NOTFOUND:
      return PaletteLoad::NOTFOUND;
    case OpenResult::NOROOM:
      return PaletteLoad::NOROOM;
    case OpenResult::REFUSED:
      return PaletteLoad::MALFORMED;
    case OpenResult::DONE:
      break;
  }
  if (picture.palette.empty()) return PaletteLoad::NOPALETTE;
  // A palette of 4 entries still gives sixteen colours here, one of 200 gives its 200.
  if (picture.palette.size() <= picture.colors.size()) {
    colors.assign(picture.colors.begin(), picture.colors.end());
  } else {
    colors = picture.palette;
  }
  return PaletteLoad::DONE;
}

}  // namespace

bool readpalettetext(const uint8_t* bytes, size_t length, std::vector<uint32_t>& colors) {
  std::string_view text(reinterpret_cast<const char*>(bytes), length);
  if (text.find('\0') != std::string_view::npos) return false;
  if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
  for (const PaletteFormat* format : PALETTE_FORMATS) {
    // The first claim decides: a text with GIMP's first line that breaks a later rule is refused,
    // not tried again as a plain list.
    if (format->claims(text)) return format->read(text, colors);
  }
  return false;
}

const PaletteFormat& paletteformatofname(const std::string& name) {
  for (const PaletteFormat* format : PALETTE_FORMATS) {
    if (hasextension(name, format->extension)) return *format;
  }
  return *PALETTE_FORMATS.front();
}

PaletteLoad loadpalettefile(const char* filename, const Progress& progress,
                            std::vector<uint32_t>& colors) {
  BmpFile file;
  if (!file.open(filename)) {
    return file.notregular() ? PaletteLoad::MALFORMED : PaletteLoad::NOTFOUND;
  }
  uint8_t first[FORMAT_TEST_BYTES];
  if (formatofbytes(first, file.readat(0, first, sizeof first)) != nullptr) {
    return picturepalette(filename, progress, colors);
  }
  // Tested before the allocation, so that a huge file cannot ask for its size in memory.
  if (file.size() > PALETTE_MAX_BYTES) return PaletteLoad::MALFORMED;
  std::vector<uint8_t> bytes(file.size());
  const size_t got = file.readat(0, bytes.data(), bytes.size());
  // A short read would leave zeros at the end of the vector, so it is refused rather than parsed.
  if (got != bytes.size()) return PaletteLoad::MALFORMED;
  // The readers clear and fill their vector before they know that the text is sound; with one of
  // its own here, the caller's colours survive a refusal.
  std::vector<uint32_t> read;
  if (!readpalettetext(bytes.data(), bytes.size(), read)) return PaletteLoad::MALFORMED;
  colors = std::move(read);
  return PaletteLoad::DONE;
}

bool savepalettefile(const char* filename, const Palette& colors, WriteFailure& failure) {
  const std::string text = paletteformatofname(filename).write(colors, titleof(filename));
  ReplacingFile file;
  // The chain stops at the first step that fails, so commit runs only once the whole text is
  // written.
  const bool saved = file.open(filename) &&
                     file.write(reinterpret_cast<const uint8_t*>(text.data()), text.size()) &&
                     file.commit();
  failure = file.failure();
  return saved;
}

Palette takencolors(const std::vector<uint32_t>& file, const Palette& current) {
  Palette out = current;
  // The smaller size bounds the copy: of 20 colours the first 16 are taken, and 3 colours change
  // only indexes 0 to 2.
  std::copy_n(file.begin(), std::min(file.size(), out.size()), out.begin());
  return out;
}
