#include <cstdio>

#include "palettefiles/paletteformat.h"
#include "palettefiles/textlines.h"

// GIMP's palette: the line "GIMP Palette", a "Name:" and a "Columns:" line
// among those before the first colour, then a colour a line, three decimal
// components and a name that may follow; blank lines and lines beginning
// with '#' are comments anywhere.

namespace {

constexpr std::string_view MAGIC = "GIMP Palette";
constexpr std::string_view NAME = "Name:";
constexpr std::string_view COLUMNS = "Columns:";
// GIMP shows a palette in at most 256 columns.
constexpr uint32_t MOST_COLUMNS = 256;

bool claimsgimp(std::string_view text) {
  std::string_view first;
  TextLines lines(text);
  return lines.next(first) && trimmed(first) == MAGIC;
}

bool columnsline(std::string_view line) {
  std::string_view rest = line.substr(COLUMNS.size());
  uint32_t columns = 0;
  return takecount(rest, 3, columns) && columns <= MOST_COLUMNS && isblank(rest);
}

// A colour line: the three components, then the end or a blank before the
// colour's name.
bool colorline(std::string_view line, std::vector<uint32_t>& colors) {
  uint32_t color = 0;
  if (!takecolor(line, color)) return false;
  colors.push_back(color);
  return true;
}

bool readgimp(std::string_view text, std::vector<uint32_t>& colors) {
  TextLines lines(text);
  std::string_view line;
  if (!lines.next(line) || trimmed(line) != MAGIC) return false;
  colors.clear();
  while (lines.next(line)) {
    const std::string_view body = trimmed(line);
    if (body.empty() || body.front() == '#') continue;
    if (colors.empty() && line.starts_with(NAME)) continue;
    if (colors.empty() && line.starts_with(COLUMNS)) {
      if (!columnsline(line)) return false;
      continue;
    }
    if (!colorline(line, colors)) return false;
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
