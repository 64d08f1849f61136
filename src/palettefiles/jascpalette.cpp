#include <cstdio>

#include "palettefiles/paletteformat.h"
#include "palettefiles/textlines.h"

// Paint Shop Pro's palette: the lines "JASC-PAL" and "0100", the number of
// colours, then exactly that many lines of three decimal components; only
// blank lines may follow. Written with the CR LF endings of its system.

namespace {

constexpr std::string_view MAGIC = "JASC-PAL";
constexpr std::string_view VERSION = "0100";
// The count has at most five digits: no file holds more colours than that.
constexpr size_t COUNT_DIGITS = 5;

bool claimsjasc(std::string_view text) {
  return TextLines(text).nextis(MAGIC);
}

bool countline(TextLines& lines, uint32_t& count) {
  std::string_view line;
  return lines.next(line) && takecount(line, COUNT_DIGITS, count) && isblank(line) && count > 0;
}

bool readjasc(std::string_view text, std::vector<uint32_t>& colors) {
  TextLines lines(text);
  std::string_view line;
  if (!lines.nextis(MAGIC)) return false;
  if (!lines.nextis(VERSION)) return false;
  uint32_t count = 0;
  if (!countline(lines, count)) return false;
  colors.clear();
  while (colors.size() < count) {
    uint32_t color = 0;
    if (!lines.next(line) || !takecolor(line, color) || !isblank(line)) return false;
    colors.push_back(color);
  }
  while (lines.next(line)) {
    if (!isblank(line)) return false;
  }
  return true;
}

std::string writejasc(const Palette& colors, const std::string&) {
  std::string out = std::string(MAGIC) + "\r\n" + std::string(VERSION) + "\r\n" +
                    std::to_string(colors.size()) + "\r\n";
  for (const uint32_t c : colors) {
    char line[16];
    std::snprintf(line, sizeof line, "%u %u %u\r\n", c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF);
    out += line;
  }
  return out;
}

}  // namespace

const PaletteFormat JASC_PALETTE = {"JASC", ".pal", claimsjasc, readjasc, writejasc};
