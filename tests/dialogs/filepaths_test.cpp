/*
 * Checks the text functions behind the file chooser with tables of inputs and expected results.
 * They tell a pattern from a file name, split and join paths, and shorten texts to a width in
 * pixels. Most depend on their arguments alone, but uponelevel(), fieldpath() and entrydir() work
 * with the global CURDIR, which their tests set before each call. Throughout, the root directory
 * is the empty string, so that adding "/" and a name gives a correct path.
 */
#include "dialogs/filepaths.h"

#include <gtest/gtest.h>

#include <string>

#include "device/mouse.h"
#include "dialogs/filechooser.h"
#include "support/testsupport.h"

namespace {

class FilePathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startplatform(&backend);
    initmouse();
    showmouse();
  }
  HeadlessBackend backend;
  TempDir dir;
};

TEST_F(FilePathsTest, CheckvalidTakesATextWithoutAStarInItsLastComponentAsAFileName) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {{"/a/*.*", 0}, {"/a/b.bmp", 1},        {"/a/b?.bm?", 1},   {"", 1},
               {"*", 0},      {"/star*dir/x.bmp", 1}, {"/s*/t*/*.b*", 0}, {"a*/", 1}};
  for (const auto& c : cases) EXPECT_EQ(checkvalid(c.text), c.expected) << c.text;
}

TEST_F(FilePathsTest, IsdirTakesAPathWithoutADotAsADirectory) {
  // Judges by the text alone, without looking at the disk: README counts as a directory and
  // "/tmp/pics.d" does not, whatever they really are.
  const struct {
    const char* text;
    int expected;
  } cases[] = {{"/home/u", 1}, {"/a/b.bmp", 0}, {"", 1}, {"/tmp/pics.d", 0}, {"README", 1}};
  for (const auto& c : cases) EXPECT_EQ(isdir(c.text), c.expected) << c.text;
}

TEST_F(FilePathsTest, GetcleanCutsBeforeTheLastSlashOfAPattern) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"/home/u/*.BMP", "/home/u"},
      {"/home/*.*", "/home"},
      {"/*.*", ""},
      {"pics/*.bmp", "pics"},
      {"*.BMP", "*.BMP"},
      {"/a/b*/c/*", "/a/b*/c"},
      {"/star*dir/*.*", "/star*dir"},
      {"/home/u/a.bmp", "/home/u/a.bmp"},
      {"/a/b?.bm?", "/a/b?.bm?"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(getclean(c.text), c.expected) << c.text;
}

TEST_F(FilePathsTest, UponelevelClimbsToTheRootAndStaysThere) {
  // Cuts CURDIR at its last slash. Without a slash there is nothing to cut, so "rel" and the root
  // stay as they are.
  const struct {
    const char* from;
    const char* expected;
  } cases[] = {{"/home/u", "/home"}, {"/home", ""}, {"", ""}, {"rel", "rel"}, {"a/b", "a"}};
  for (const auto& c : cases) {
    CURDIR = c.from;
    uponelevel();
    EXPECT_EQ(CURDIR, c.expected) << c.from;
  }
}

TEST_F(FilePathsTest, StringfromlongGivesThePlainDigits) {
  // The last value is the largest a 64-bit long can hold, so no digit may be lost at the top of
  // the range.
  const struct {
    long value;
    const char* expected;
  } cases[] = {{0, "0"},
               {7, "7"},
               {1234, "1234"},
               {1000000, "1000000"},
               {9223372036854775807L, "9223372036854775807"}};
  for (const auto& c : cases) EXPECT_EQ(stringfromlong(c.value), c.expected);
}

// A text without '/' lies in the directory on show; any other is a path.
TEST_F(FilePathsTest, FieldpathAndEntrydirPutATextWithoutASlashInTheDirectoryOnShow) {
  const struct {
    const char* curdir;
    const char* str;
    const char* path;
    const char* dir;
  } cases[] = {
      {"/home/u", "/home/u/*.*", "/home/u/*.*", "/home/u/"},
      {"/home/u", "/*.*", "/*.*", "/"},
      {"/home/u", "/a/b/x.bmp", "/a/b/x.bmp", "/a/b/"},
      {"/home/u", "/a/b*/c/*", "/a/b*/c/*", "/a/b*/c/"},
      {"/home/u", "*.BMP", "/home/u/*.BMP", "/home/u/"},
      {"/home/u", "", "/home/u/", "/home/u/"},
      {"/home/u", "pics/*.bmp", "pics/*.bmp", "pics/"},
      {"/s*t", "*.b*", "/s*t/*.b*", "/s*t/"},
      {"", "*.*", "/*.*", "/"},
  };
  for (const auto& c : cases) {
    CURDIR = c.curdir;
    EXPECT_EQ(fieldpath(c.str), c.path) << c.str;
    EXPECT_EQ(entrydir(c.str), c.dir) << c.str;
  }
}

TEST_F(FilePathsTest, ListpatternListsEveryEntryOfADirectory) {
  EXPECT_EQ(listpattern(""), "/*.*");
  EXPECT_EQ(listpattern("/home/u"), "/home/u/*.*");
}

TEST_F(FilePathsTest, ShortennameFitsTheRowAndEndsInATilde) {
  const std::string fourteen = "ABCDEFGHIJKLMN";
  const std::string longname(255, 'x');
  // Characters are 8 pixels wide, so 118 and 112 both hold fourteen and 111 only thirteen. A name
  // that is too long gives up one more place to the tilde: at 111 twelve letters remain, and at 8
  // just the tilde.
  const struct {
    std::string name;
    int width;
    std::string expected;
  } cases[] = {
      {"SHORT.BMP", 118, "SHORT.BMP"},
      {fourteen, 118, fourteen},
      {fourteen + "O", 118, "ABCDEFGHIJKLM~"},
      {fourteen, 112, fourteen},
      {fourteen + "O", 112, "ABCDEFGHIJKLM~"},
      {fourteen + "O", 111, "ABCDEFGHIJKL~"},
      {longname, 118, std::string(13, 'x') + "~"},
      {"", 118, ""},
      {"AB", 8, "~"},
  };
  for (const auto& c : cases) EXPECT_EQ(shortenname(c.name, c.width), c.expected) << c.name;
}

TEST_F(FilePathsTest, VisibletailKeepsTheEndOfALongText) {
  std::string forty;
  for (int i = 0; i < 40; ++i) forty.push_back(static_cast<char>('A' + i % 26));
  // 269 and 264 pixels both hold 33 whole characters, so the first 7 of 40 are dropped; 263 holds
  // 32, and 8 go. No mark shows that the text was cut.
  const struct {
    std::string text;
    int width;
    std::string expected;
  } cases[] = {
      {"abc", 269, "abc"},
      {forty, 269, forty.substr(7)},
      {forty, 264, forty.substr(7)},
      {forty, 263, forty.substr(8)},
      {"", 269, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(visibletail(c.text, c.width), c.expected) << c.text;
}

}  // namespace
