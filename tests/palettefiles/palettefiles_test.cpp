// The palette files: a table of texts of each format, read or refused; the
// files written read back, and a file in the written form is written again
// byte for byte; the palettes of picture files; the crash-safe save.

#include "palettefiles/palettefiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/picturefiles.h"
#include "support/testfiles.h"
#include "support/testsupport.h"

namespace {

// The text goes in as pointer and length, so a NUL byte inside it reaches the reader instead of
// ending the text. `read` is overwritten by each call and speaks for the latest one only.
std::vector<uint32_t> colorsof(const std::string& text, bool& read) {
  std::vector<uint32_t> colors;
  read = readpalettetext(reinterpret_cast<const uint8_t*>(text.data()), text.size(), colors);
  return colors;
}

const std::string GIMP = "GIMP Palette\n";
// The signature and version lines with the count left out, so a case that starts with JASC goes on
// with its own count line: JASC + "2\r\n" announces two colours.
const std::string JASC = "JASC-PAL\r\n0100\r\n";
// The UTF-8 byte order mark. The table has it accepted in front of a GIMP or a HEX text, and
// refused when nothing follows it.
const std::string BOM = "\xEF\xBB\xBF";

struct TextCase {
  const char* what;
  std::string text;
  // Black alone is still a list of one, {0x000000}, and so counts as accepted.
  std::vector<uint32_t> colors;  // empty: refused
};

// GIMP, JASC and BOM must stay defined above this table: globals of one source file are
// constructed in order, and the texts here are joined from those strings at start-up. The case
// with the NUL byte gives its length, 12, by hand, since a plain literal would be cut off at the
// NUL; a change to that text needs a new count.
const TextCase TEXTS[] = {
    {"GIMP: names, a name line and columns",
     GIMP + "Name: Mine\nColumns: 4\n# a comment\n\n"
            "255   0   0\tRed\n  0 128 255 Sky blue\n",
     {0xFF0000, 0x0080FF}},
    {"GIMP: comments, blank lines and CR LF anywhere",
     "GIMP Palette\r\n#\r\n  1 2 3\r\n\r\n # indented comment\r\n4\t5\t6\r\n",
     {0x010203, 0x040506}},
    {"GIMP: a byte order mark", BOM + GIMP + "9 9 9\n", {0x090909}},
    {"GIMP: no line ending at the end", GIMP + "7 8 9", {0x070809}},
    {"GIMP: the channels of Aseprite, the alpha left out",
     GIMP + "Channels: RGBA\n255 0 0 128\tRed\n0 0 255 255\n",
     {0xFF0000, 0x0000FF}},
    {"GIMP: RGB channels", GIMP + "Channels: RGB\n1 2 3\n", {0x010203}},
    {"GIMP: RGBA channels without the alpha", GIMP + "Channels: RGBA\n1 2 3\n", {}},
    {"GIMP: other channels", GIMP + "Channels: CMYK\n1 2 3\n", {}},
    {"GIMP: a name line after the first colour is no colour", GIMP + "1 1 1\nName: x\n", {}},
    {"GIMP: a component over 255", GIMP + "256 0 0\n", {}},
    {"GIMP: two components", GIMP + "12 34\n", {}},
    {"GIMP: a sign", GIMP + "+1 2 3\n", {}},
    {"GIMP: a name glued to the blue", GIMP + "1 2 3x\n", {}},
    {"GIMP: four digits", GIMP + "0001 2 3\n", {}},
    {"GIMP: columns not a number", GIMP + "Columns: many\n1 2 3\n", {}},
    {"GIMP: too many columns", GIMP + "Columns: 300\n1 2 3\n", {}},
    {"GIMP: no colour", GIMP + "Name: Empty\n# nothing\n", {}},
    {"GIMP: the first line misspelt", "GIMP palette\n1 2 3\n", {}},
    {"GIMP: a NUL byte", GIMP + std::string("1 2 3\tN\0ame\n", 12), {}},
    {"JASC: two colours", JASC + "2\r\n1 2 3\r\n255 254 253\r\n", {0x010203, 0xFFFEFD}},
    {"JASC: line feeds and blank lines after", "JASC-PAL\n0100\n1\n0 0 0\n\n\n", {0x000000}},
    {"JASC: fewer colours than counted", JASC + "3\r\n1 2 3\r\n4 5 6\r\n", {}},
    {"JASC: more colours than counted", JASC + "1\r\n1 2 3\r\n4 5 6\r\n", {}},
    {"JASC: a count of none", JASC + "0\r\n", {}},
    {"JASC: a count too long", JASC + "1000000\r\n", {}},
    {"JASC: another version", "JASC-PAL\r\n0200\r\n1\r\n1 2 3\r\n", {}},
    {"JASC: a name after the colour", JASC + "1\r\n1 2 3 red\r\n", {}},
    {"JASC: a negative component", JASC + "1\r\n1 -2 3\r\n", {}},
    {"HEX: either case, blanks around, a blank line",
     "ff0000\n  00Ff00 \n\n0000fF\r\n",
     {0xFF0000, 0x00FF00, 0x0000FF}},
    {"HEX: a byte order mark", BOM + "123456\n", {0x123456}},
    {"HEX: a number sign", "#ff0000\n", {}},
    {"HEX: five digits", "fff00\n", {}},
    {"HEX: seven digits", "ff00001\n", {}},
    {"HEX: not a digit", "ff00g0\n", {}},
    {"HEX: two on a line", "ff0000 00ff00\n", {}},
    {"an empty file", "", {}},
    {"only a byte order mark", BOM, {}},
    {"blank lines only", "\n\n  \n", {}},
};

TEST(PaletteFilesTest, EachTextIsReadOrRefusedByTheRulesOfItsFormat) {
  for (const TextCase& c : TEXTS) {
    bool read = false;
    const std::vector<uint32_t> colors = colorsof(c.text, read);
    // One field serves both outcomes: a case with colours must be read, a case without must be
    // refused. What a refused text leaves in the list is not compared.
    EXPECT_EQ(read, !c.colors.empty()) << c.what;
    if (read) {
      EXPECT_EQ(colors, c.colors) << c.what;
    }
  }
}

TEST(PaletteFilesTest, AVeryLongLineOrManyColoursAreReadWhole) {
  bool read = false;
  const std::string name(100000, 'n');
  // The name is far longer than any usual line buffer, yet the colour before it must come out as
  // 0x010203 with nothing after it taken for another colour.
  EXPECT_EQ(colorsof(GIMP + "1 2 3\t" + name + "\n", read), std::vector<uint32_t>{0x010203});
  EXPECT_TRUE(read);
  std::string many;
  for (int i = 0; i < 50000; ++i) many += "abcdef\n";
  EXPECT_EQ(colorsof(many, read).size(), 50000u);
  EXPECT_TRUE(read);
  // Length alone is no ground for refusal, but a line of 100000 digits is no six-digit colour and
  // has to fail.
  colorsof(std::string(100000, '1') + "\n", read);
  EXPECT_FALSE(read);
}

std::string data(const std::string& name) {
  // PIXRA_TEST_DATA has to be an absolute path, because a test also calls this while a TempDir has
  // changed the current directory.
  return std::string(PIXRA_TEST_DATA) + "/palettes/" + name;
}

// The files in the form the program writes: read, then written again under
// the same name, they are the same bytes.
TEST(PaletteFilesTest, AFileInTheWrittenFormIsWrittenAgainByteForByte) {
  for (const char* name : {"vga.gpl", "vga.pal", "vga.hex"}) {
    std::vector<uint32_t> colors;
    ASSERT_EQ(loadpalettefile(data(name).c_str(), {}, colors), PaletteLoad::DONE) << name;
    ASSERT_EQ(colors.size(), 16u);
    // All sixteen places are filled from the file, so the empty palette given as the fallback
    // contributes nothing.
    const Palette palette = takencolors(colors, {});
    EXPECT_EQ(palette, VGA_PALETTE) << name;
    // Made anew in each round and before the save, so that the bare name is written in the
    // temporary directory; the same name as the data file's also selects the same format.
    TempDir dir;
    WriteFailure failure = WriteFailure::NONE;
    ASSERT_TRUE(savepalettefile(name, palette, failure)) << name;
    EXPECT_EQ(contents(name), contents(data(name))) << name;
  }
}

TEST(PaletteFilesTest, WhatIsWrittenReadsBackInEveryFormat) {
  Palette palette{};
  // Sixteen different colours that stay within 24 bits: the last is 15 * 0x10F0E1 = 0xFE1D2F,
  // while a factor of 16 would overflow into a seventh digit.
  for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint32_t>(i * 0x10F0E1);
  TempDir dir;
  // Upper and mixed case endings must select their format too; "d.txt" and "e" cover an unknown
  // ending and none at all.
  for (const char* name : {"a.gpl", "b.PAL", "c.Hex", "d.txt", "e"}) {
    WriteFailure failure = WriteFailure::NONE;
    ASSERT_TRUE(savepalettefile(name, palette, failure)) << name;
    std::vector<uint32_t> colors;
    ASSERT_EQ(loadpalettefile(name, {}, colors), PaletteLoad::DONE) << name;
    // The fallback differs from the palette written, so a file that lost its last colours would be
    // filled up from VGA_PALETTE and fail here.
    EXPECT_EQ(takencolors(colors, VGA_PALETTE), palette) << name;
  }
  EXPECT_EQ(contents("d.txt").rfind("GIMP Palette\n", 0), 0u) << "any other name is GIMP's";
  EXPECT_EQ(contents("b.PAL").rfind("JASC-PAL\r\n", 0), 0u);
  EXPECT_EQ(contents("c.Hex").substr(0, 7), "000000\n");
}

TEST(PaletteFilesTest, TheFirstSixteenColoursAreTakenAndFewerKeepThePicturesOwn) {
  const struct {
    const char* name;
    size_t entries;
  } cases[] = {{"twenty.gpl", 20}, {"jasc256.pal", 256}, {"four.hex", 4}};
  Palette current{};
  current.fill(0x123456);
  for (const auto& c : cases) {
    std::vector<uint32_t> colors;
    ASSERT_EQ(loadpalettefile(data(c.name).c_str(), {}, colors), PaletteLoad::DONE) << c.name;
    // Loading keeps every entry, even all 256; the cut to sixteen happens in takencolors.
    ASSERT_EQ(colors.size(), c.entries) << c.name;
    const Palette taken = takencolors(colors, current);
    for (size_t i = 0; i < taken.size(); ++i) {
      // With four.hex, places 0 to 3 come from the file and 4 to 15 must still hold 0x123456.
      EXPECT_EQ(taken[i], i < colors.size() ? colors[i] : 0x123456) << c.name << " " << i;
    }
  }
  std::vector<uint32_t> four;
  loadpalettefile(data("four.hex").c_str(), {}, four);
  EXPECT_EQ(four, (std::vector<uint32_t>{0x0F380F, 0x306230, 0x8BAC0F, 0x9BBC0F}));
}

// The colours OPEN gives a picture file.
std::vector<uint32_t> opened(const char* name) {
  Picture picture;
  // A failed open gives an empty list, so a caller that uses the result as its expected value has
  // to check that it is not empty.
  if (openpicture(name, {}, picture) != OpenResult::DONE) return {};
  return {picture.colors.begin(), picture.colors.end()};
}

// A picture file gives its palette however it is named: one of at most
// sixteen entries as OPEN gives the picture its colours, a longer one its
// entries in the file's order; one without a palette, or anything but a
// file of text or a picture, gives none.
TEST(PaletteFilesTest, PictureFilesGiveTheirPalettes) {
  TempDir dir;
  const std::vector<uint32_t> four = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
  writefile(
      "four.bmp",
      makebmp(
          {.width = 2, .height = 1, .bits = 2, .palette = four, .pixels = std::string(4, '\0')}));
  // The same bytes under a palette's name: the content, not the ending, must decide that this is a
  // picture.
  writefile("four.gpl", contents("four.bmp"));
  std::vector<uint32_t> many;
  for (uint32_t i = 0; i < 20; ++i) many.push_back(i * 0x0A0B0C);
  // Twenty entries are more than a picture's sixteen colours, so the file's own list is expected
  // here. The count is given in `colorsused` because a BMP of 8 bits that leaves it at zero stands
  // for 256 entries.
  writefile("many.bmp", makebmp({.width = 4,
                                 .height = 1,
                                 .bits = 8,
                                 .palette = many,
                                 .colorsused = 20,
                                 .pixels = std::string(4, '\3')}));
  writefile("true.bmp",
            makebmp({.width = 1, .height = 1, .bits = 24, .pixels = std::string("\1\2\3\0", 4)}));
  writefile("big.gpl", GIMP + std::string(PALETTE_MAX_BYTES, '#'));
  mkdir("dir.gpl", 0755);
  // Nothing ever writes to this pipe, and an ordinary open for reading would wait for a writer, so
  // a load that did not turn it away would hang the test.
  ASSERT_EQ(mkfifo("pipe.gpl", 0644), 0);
  const struct {
    const char* name;
    PaletteLoad result;
    std::vector<uint32_t> colors;
  } cases[] = {
      {"four.bmp", PaletteLoad::DONE, opened("four.bmp")},
      {"four.gpl", PaletteLoad::DONE, opened("four.bmp")},
      {"many.bmp", PaletteLoad::DONE, many},
      {"true.bmp", PaletteLoad::NOPALETTE, {}},
      {"none.gpl", PaletteLoad::NOTFOUND, {}},
      {"big.gpl", PaletteLoad::MALFORMED, {}},
      {"dir.gpl", PaletteLoad::MALFORMED, {}},
      {"pipe.gpl", PaletteLoad::MALFORMED, {}},
  };
  // Guards the table above: had OPEN failed, the expected colours of the first two cases would be
  // empty.
  EXPECT_EQ(opened("four.bmp").size(), 16u);
  // The last of the four entries appears exactly once among the sixteen, so it was carried over
  // and not repeated to fill the other places.
  EXPECT_EQ(std::count(cases[0].colors.begin(), cases[0].colors.end(), four[3]), 1);
  for (const auto& c : cases) {
    std::vector<uint32_t> colors;
    EXPECT_EQ(loadpalettefile(c.name, {}, colors), c.result) << c.name;
    if (c.result == PaletteLoad::DONE) {
      EXPECT_EQ(colors, c.colors) << c.name;
    }
  }
}

TEST(PaletteFilesTest, ASaveThatFailsSaysWhyAndWritesNothing) {
  TempDir dir;
  ASSERT_EQ(mkfifo("pipe.gpl", 0644), 0);
  const struct {
    const char* name;
    WriteFailure failure;
  } cases[] = {
      {"pipe.gpl", WriteFailure::NOT_REGULAR},
      {"Pixra00.swp", WriteFailure::SWAP_NAME},
      {"nodir/p.gpl", WriteFailure::NO_DIRECTORY},
  };
  for (const auto& c : cases) {
    // Reset in each round, so a reason left by the case before cannot pass for this one's.
    WriteFailure failure = WriteFailure::NONE;
    EXPECT_FALSE(savepalettefile(c.name, VGA_PALETTE, failure)) << c.name;
    EXPECT_EQ(failure, c.failure) << c.name;
  }
  struct stat pipe {};
  ASSERT_EQ(stat("pipe.gpl", &pipe), 0);
  // A save that renamed a finished file over the name would have put a regular file in the pipe's
  // place.
  EXPECT_TRUE(S_ISFIFO(pipe.st_mode));
  EXPECT_NE(access("Pixra00.swp", F_OK), 0);
}

}  // namespace
