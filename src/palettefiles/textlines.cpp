/*
 * Cuts a text into lines and takes numbers off their fronts without copying: the views handed out
 * point into the caller's text, which must outlive them. The take functions advance a copy of the
 * view and store it back only on success, so a failed one leaves its arguments unchanged.
 */
#include "palettefiles/textlines.h"

namespace {

bool blankchar(char c) {
  return c == ' ' || c == '\t';
}

bool digit(char c) {
  return c >= '0' && c <= '9';
}

void skipblanks(std::string_view& rest) {
  while (!rest.empty() && blankchar(rest.front())) rest.remove_prefix(1);
}

}  // namespace

bool TextLines::next(std::string_view& line) {
  if (done_) return false;
  const size_t end = rest_.find('\n');
  if (end == std::string_view::npos) {
    line = rest_;
    // An empty text comes here too and gives one empty line before the end.
    done_ = true;
  } else {
    line = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    // A text that ends with its line's ending has no line after it.
    done_ = rest_.empty();
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

bool TextLines::nextis(std::string_view expected) {
  std::string_view line;
  return next(line) && trimmed(line) == expected;
}

std::string_view trimmed(std::string_view line) {
  skipblanks(line);
  while (!line.empty() && blankchar(line.back())) line.remove_suffix(1);
  return line;
}

bool isblank(std::string_view line) {
  return trimmed(line).empty();
}

bool takecount(std::string_view& rest, size_t digits, uint32_t& value) {
  std::string_view at = rest;
  skipblanks(at);
  size_t n = 0;
  uint32_t v = 0;
  while (n < at.size() && digit(at[n])) {
    // The limit is tested before the digit is added, which keeps `v` from overflowing for limits
    // up to 9. With a limit of 3, "1234" fails at its fourth digit, and so does "0012".
    if (++n > digits) return false;
    v = v * 10 + static_cast<uint32_t>(at[n - 1] - '0');
  }
  // Refuses a missing number and one run together with other text, such as "12a".
  if (n == 0 || (n < at.size() && !blankchar(at[n]))) return false;
  rest = at.substr(n);
  value = v;
  return true;
}

bool takecomponent(std::string_view& rest, uint32_t& value) {
  std::string_view at = rest;
  uint32_t v = 0;
  if (!takecount(at, 3, v) || v > 255) return false;
  rest = at;
  value = v;
  return true;
}

bool takecolor(std::string_view& rest, uint32_t& color) {
  std::string_view at = rest;
  uint32_t r = 0, g = 0, b = 0;
  if (!takecomponent(at, r) || !takecomponent(at, g) || !takecomponent(at, b)) return false;
  rest = at;
  color = r << 16 | g << 8 | b;
  return true;
}
