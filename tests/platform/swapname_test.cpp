/*
 * Checks how swap and history file names are built from a number, and which paths are recognised
 * as such names.
 */
#include "platform/swapname.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SwapNameTest, NamesRunFromPixra00ToPixra99) {
  const struct {
    int number;
    const char* expected;
  } cases[] = {{0, "Pixra00.swp"}, {7, "Pixra07.swp"}, {10, "Pixra10.swp"}, {99, "Pixra99.swp"}};
  for (const auto& c : cases) {
    // Just fits the eleven characters and the closing zero, so a three-digit number would overrun
    // it.
    char name[12];
    swapname(c.number, name);
    EXPECT_STREQ(name, c.expected);
    EXPECT_TRUE(isswapname(name)) << name;
    historyname(c.number, name);
    // The extension starts at index 8, so Pixra07.swp becomes Pixra07.und.
    EXPECT_EQ(std::string(name), std::string(c.expected).replace(8, 3, "und"));
    EXPECT_TRUE(isswapname(name)) << name;
  }
}

// Only the last component counts, in any case; pictures named near it are
// pictures.
TEST(SwapNameTest, OnlyTheFormOfASwapFileNameIsOne) {
  const struct {
    const char* path;
    // Exactly two digits are needed: "Pixra-1.swp" has the right length but a sign in place of a
    // digit.
    bool swap;
  } cases[] = {
      {"Pixra42.swp", true},        {"/home/u/Pixra00.swp", true}, {"dir/PIXRA13.SWP", true},
      {"pixra99.Swp", true},        {"Pixra1.swp", false},         {"Pixra100.swp", false},
      {"PixraAB.swp", false},       {"Pixra42.swp.bmp", false},    {"xPixra42.swp", false},
      {"Pixra42.swp/x.bmp", false}, {"Pixra42.sw", false},         {"", false},
      {"/tmp/Pixra4.swp", false},   {"Pixra-1.swp", false},        {"dir/pixra05.UND", true},
      {"Pixra05.undo", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isswapname(c.path), c.swap) << c.path;
}

}  // namespace
