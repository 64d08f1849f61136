/*
 * Builds and recognises the numbered file names from two templates that differ only in their
 * extension.
 */
#include "platform/swapname.h"

#include <cctype>
#include <cstring>

namespace {

// The swap files' names and the history file's: both forms have the same length.
constexpr char FORM[] = "Pixra00.swp";
constexpr char HISTORY_FORM[] = "Pixra00.und";
constexpr int DIGIT = 5;  // where the two digits start

void numbered(const char* form, int number, char* name) {
  // Copies 12 bytes, the terminating zero included; sizeof FORM serves both forms.
  std::memcpy(name, form, sizeof FORM);
  // 42 gives '4' and '2', 7 gives '0' and '7'; from 100 on the first character is no digit.
  name[DIGIT] = static_cast<char>('0' + number / 10);
  name[DIGIT + 1] = static_cast<char>('0' + number % 10);
}

bool hasform(const char* name, const char* form) {
  for (int i = 0; form[i] != '\0'; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const bool digit = i == DIGIT || i == DIGIT + 1;
    if (digit ? !std::isdigit(c) : std::tolower(c) != std::tolower(form[i])) return false;
  }
  return true;
}

}  // namespace

void swapname(int number, char* name) {
  numbered(FORM, number, name);
}

void historyname(int number, char* name) {
  numbered(HISTORY_FORM, number, name);
}

bool isswapname(const char* path) {
  const char* slash = std::strrchr(path, '/');
  const char* name = slash == nullptr ? path : slash + 1;
  // Rejecting other lengths here keeps hasform from reading past the end of name.
  if (std::strlen(name) != sizeof FORM - 1) return false;
  return hasform(name, FORM) || hasform(name, HISTORY_FORM);
}
