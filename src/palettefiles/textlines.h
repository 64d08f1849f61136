#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The lines of a palette file's text and the pieces they are made of. A line
// ends at a line feed; a carriage return before it belongs to the ending, so
// files written on either system read alike. Blanks are spaces and tabs.

class TextLines {
 public:
  explicit TextLines(std::string_view text) : rest_(text) {}
  // The next line without its ending; false after the last.
  bool next(std::string_view& line);
  // Whether there is a next line and it is `expected`, blanks around it left
  // out.
  bool nextis(std::string_view expected);

 private:
  std::string_view rest_;
  bool done_ = false;
};

// The line without its leading and trailing blanks.
std::string_view trimmed(std::string_view line);

// Whether the line holds nothing but blanks.
bool isblank(std::string_view line);

// Takes a colour component off the front of `rest` after any blanks: one to
// three decimal digits of at most 255, followed by a blank or the end. False,
// with `rest` as it was, for anything else.
bool takecomponent(std::string_view& rest, uint32_t& value);

// Takes three components, red, green and blue, as one 0xRRGGBB colour.
bool takecolor(std::string_view& rest, uint32_t& color);

// Takes a decimal count off the front of `rest` after any blanks: one to
// `digits` digits followed by a blank or the end.
bool takecount(std::string_view& rest, size_t digits, uint32_t& value);
