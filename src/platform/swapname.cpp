#include "platform/swapname.h"

#include <cctype>
#include <cstring>

namespace {

constexpr char FORM[] = "Pixra00.swp";
constexpr int DIGIT = 5;  // where the two digits start

}  // namespace

void swapname(int number, char* name) {
  std::memcpy(name, FORM, sizeof FORM);
  name[DIGIT] = static_cast<char>('0' + number / 10);
  name[DIGIT + 1] = static_cast<char>('0' + number % 10);
}

bool isswapname(const char* path) {
  const char* slash = std::strrchr(path, '/');
  const char* name = slash == nullptr ? path : slash + 1;
  if (std::strlen(name) != sizeof FORM - 1) return false;
  for (int i = 0; FORM[i] != '\0'; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const bool digit = i == DIGIT || i == DIGIT + 1;
    if (digit ? !std::isdigit(c) : std::tolower(c) != std::tolower(FORM[i])) return false;
  }
  return true;
}
