#include <cstdio>

#include "palettefiles/paletteformat.h"
#include "palettefiles/textlines.h"

// The plain list: a colour a line as six hexadecimal digits, red, green and
// blue, in either case, with blanks around them; blank lines are left out.

namespace {

constexpr size_t DIGITS = 6;

bool claimsall(std::string_view) {
  return true;
}

int hexvalue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool hexcolor(std::string_view digits, uint32_t& color) {
  if (digits.size() != DIGITS) return false;
  uint32_t c = 0;
  for (const char d : digits) {
    const int v = hexvalue(d);
    if (v < 0) return false;
    c = c << 4 | static_cast<uint32_t>(v);
  }
  color = c;
  return true;
}

bool readhex(std::string_view text, std::vector<uint32_t>& colors) {
  TextLines lines(text);
  std::string_view line;
  colors.clear();
  while (lines.next(line)) {
    const std::string_view body = trimmed(line);
    if (body.empty()) continue;
    uint32_t color = 0;
    if (!hexcolor(body, color)) return false;
    colors.push_back(color);
  }
  return !colors.empty();
}

std::string writehex(const Palette& colors, const std::string&) {
  std::string out;
  for (const uint32_t c : colors) {
    char line[8];
    std::snprintf(line, sizeof line, "%06x\n", c & 0xFFFFFF);
    out += line;
  }
  return out;
}

}  // namespace

const PaletteFormat HEX_PALETTE = {"HEX", ".hex", claimsall, readhex, writehex};
