#include <cstdio>

#include "palettefiles/paletteformat.h"
#include "palettefiles/textlines.h"

// GIMP's palette: the line "GIMP Palette", then among the lines before the
// first colour a "Name:", a "Columns:" and a "Channels:" line (RGB, or RGBA
// as Aseprite writes with a fourth component, the alpha, which is left out),
// then a colour a line, its decimal components and a name that may follow;
// blank lines and lines beginning with '#' are comments anywhere.

namespace {

constexpr std::string_view MAGIC = "GIMP Palette";
constexpr std::string_view NAME = "Name:";
constexpr std::string_view COLUMNS = "Columns:";
constexpr std::string_view CHANNELS = "Channels:";
// GIMP shows a palette in at most 256 columns.
constexpr uint32_t MOST_COLUMNS = 256;

bool claimsgimp(std::string_view text) {
  return TextLines(text).nextis(MAGIC);
}

// The lines after the first, one at a time.
class GimpReader {
 public:
  explicit GimpReader(std::vector<uint32_t>& colors) : colors_(colors) { colors_.clear(); }
  bool take(std::string_view line);

 private:
  bool header(std::string_view line);
  bool colorline(std::string_view line);

  std::vector<uint32_t>& colors_;
  bool alpha_ = false;
};

// A header line before the first colour; false for any other line.
bool GimpReader::header(std::string_view line) {
  if (!colors_.empty()) return false;
  return line.starts_with(NAME) || line.starts_with(COLUMNS) || line.starts_with(CHANNELS);
}

bool GimpReader::take(std::string_view line) {
  const std::string_view body = trimmed(line);
  if (body.empty() || body.front() == '#') return true;
  if (!header(line)) return colorline(line);
  if (line.starts_with(COLUMNS)) {
    std::string_view rest = line.substr(COLUMNS.size());
    uint32_t columns = 0;
    return takecount(rest, 3, columns) && columns <= MOST_COLUMNS && isblank(rest);
  }
  if (line.starts_with(CHANNELS)) {
    const std::string_view channels = trimmed(line.substr(CHANNELS.size()));
    alpha_ = channels == "RGBA";
    return alpha_ || channels == "RGB";
  }
  return true;
}

// A colour line: the components, then the end or a blank before the
// colour's name.
bool GimpReader::colorline(std::string_view line) {
  uint32_t color = 0;
  uint32_t alpha = 0;
  if (!takecolor(line, color) || (alpha_ && !takecomponent(line, alpha))) return false;
  colors_.push_back(color);
  return true;
}

bool readgimp(std::string_view text, std::vector<uint32_t>& colors) {
  TextLines lines(text);
  if (!lines.nextis(MAGIC)) return false;
  GimpReader reader(colors);
  for (std::string_view line; lines.next(line);) {
    if (!reader.take(line)) return false;
  }
  return !colors.empty();
}

// The name kept to one line of printable characters.
std::string oneline(const std::string& title) {
  std::string out;
  for (const char c : title) {
    if (static_cast<unsigned char>(c) >= ' ' && c != '\x7f') out += c;
  }
  return out;
}

std::string writegimp(const Palette& colors, const std::string& title) {
  std::string out = std::string(MAGIC) + "\nName: " + oneline(title) + "\nColumns: 2\n#\n";
  for (size_t i = 0; i < colors.size(); ++i) {
    char line[40];
    const uint32_t c = colors[i];
    std::snprintf(line, sizeof line, "%3u %3u %3u\tIndex %zu\n", c >> 16 & 0xFF, c >> 8 & 0xFF,
                  c & 0xFF, i);
    out += line;
  }
  return out;
}

}  // namespace

const PaletteFormat GIMP_PALETTE = {"GIMP", ".gpl", claimsgimp, readgimp, writegimp};
