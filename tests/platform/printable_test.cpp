#include "platform/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Control characters and the backslash are escaped; every other byte,
// UTF-8 letters too, is kept.
TEST(PrintableTest, ControlCharactersAreEscapedAndTheRestKept) {
  const struct {
    std::string name;
    const char* printed;
  } cases[] = {
      {"picture.bmp", "picture.bmp"},
      {"/home/a b/ü.png", "/home/a b/ü.png"},
      {"odd name\nwith ü.bmp", "odd name\\nwith ü.bmp"},
      {"a\tb\rc", "a\\tb\\rc"},
      {"back\\slash", "back\\\\slash"},
      {std::string("bell\a, nul") + '\0' + "x", "bell\\x07, nul\\x00x"},
      {"\x1b[2Jcleared\x7f", "\\x1B[2Jcleared\\x7F"},
      {"c1 \xc2\x9b"
       "31m and \xc2\xa0",
       "c1 \\xC2\\x9B31m and \xc2\xa0"},
      {"cut \xc2", "cut \xc2"},
  };
  for (const auto& c : cases) EXPECT_EQ(printable(c.name), c.printed) << c.name;
}

}  // namespace
