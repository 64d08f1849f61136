/*
 * Builds small BMP files in memory, writes them to disk, loads them into a Canvas and compares the
 * pixels it then holds with hand-worked display colours. One table covers bit depths, header
 * kinds, row orders and run-length codes; the other cases cut a plain file short and expect white
 * where its bytes are missing. Each case goes the same way: BmpFields through makebmp and
 * writefile, then loadbitmap on a new canvas, then picture for the comparison.
 */
#include <string>
#include <vector>

#include "canvas/bmptest.h"

namespace {

using Pixels = std::vector<uint8_t>;

// A file of one kind and the display colours it must load as, top row first:
// a palette of at most sixteen entries keeps its indexes (through the colour
// correspondence, file index 1 is display colour 4), an index above 15 in
// such a palette is the colour nearest to black; other colours are the
// nearest of the sixteen.
struct FormatCase {
  const char* name;
  BmpFields fields;
  // // Width times height entries. A file with positive height stores its bottom row first, so the
  // first row of its pixel bytes is the last row here.
  Pixels expected;
};

// // Fills the palette up to 256 entries with black. With more than sixteen entries colours are
// matched by nearness and no longer by index: 0xFF00FF, 0x00FFFF and 0x800000 at indexes 0 to 2
// load as 13, 11 and 4, where a short palette would give 0, 4 and 2.
std::vector<uint32_t> palette256(std::vector<uint32_t> first) {
  first.resize(256, 0);
  return first;
}

// // Pixels that run-length codes leave out are white, 15. In the RLE8 case 03 01 sets three
// pixels of index 1, display colour 4, and 00 00 ends the bottom row as 4 4 4 15 15 15. In the
// next row the jump 00 02 01 00 leaves one white pixel between the literal and the run. The run of
// eight in the top row stops at the width of six. The length given to std::string keeps zero
// bytes, at which a bare literal would end.
const std::vector<FormatCase> FORMATS = {
    {"1-bit",
     {.width = 10,
      .height = 2,
      .bits = 1,
      .palette = {0x000000, 0xFFFFFF},
      .pixels = std::string("\x07\xC0\0\0\xAA\x80\0\0", 8)},
     {4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 0, 0, 0, 0, 0, 4, 4, 4, 4, 4}},
    {"2-bit",
     {.width = 5,
      .height = 1,
      .bits = 2,
      .palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF},
      .pixels = std::string("\x1B\x40\0\0", 4)},
     {0, 4, 2, 6, 4}},
    {"4-bit with colours between the sixteen",
     {.width = 4,
      .height = 1,
      .palette = {0xFA0505, 0x00005A, 0x646464, 0xC8C8BE},
      .colorsused = 4,
      .pixels = std::string("\x01\x23\0\0", 4)},
     {0, 4, 2, 6}},
    {"8-bit with a short palette",
     {.width = 4,
      .height = 1,
      .bits = 8,
      .palette = {0xFFFF00, 0x008000, 0x808080},
      .colorsused = 3,
      .pixels = std::string("\x00\x01\x02\xC8", 4)},
     {0, 4, 2, 4}},
    {"24-bit",
     {.width = 2,
      .height = 2,
      .bits = 24,
      .pixels = std::string("\xC0\xC0\xC0\x0A\xFA\x0A\0\0"
                            "\0\0\xFF\x80\0\0\0\0",
                            16)},
     {12, 1, 7, 10}},
    {"16-bit, five bits a channel",
     {.width = 2, .height = 1, .bits = 16, .pixels = std::string("\x00\x7C\x1F\x00", 4)},
     {12, 9}},
    {"16-bit bit fields after the header",
     {.width = 2,
      .height = 1,
      .bits = 16,
      .compression = 3,
      .masks = {0xF800, 0x07E0, 0x001F},
      .pixels = std::string("\xE0\x07\x10\x84", 4)},
     {10, 8}},
    {"32-bit",
     {.width = 2, .height = 1, .bits = 32, .pixels = std::string("\0\0\xFF\0\x80\0\x80\0", 8)},
     {12, 5}},
    {"32-bit bit fields in a V5 header",
     {.width = 1,
      .height = 1,
      .bits = 32,
      .compression = 3,
      .headersize = 124,
      .masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0},
      .pixels = std::string("\xFF\0\0\0", 4)},
     {12}},
    {"top-down rows",
     {.width = 2, .height = -2, .pixels = std::string("\x99\0\0\0\x11\0\0\0", 8)},
     {12, 12, 4, 4}},
    {"OS/2 1.x header",
     {.width = 3,
      .height = 1,
      .bits = 8,
      .headersize = 12,
      .palette = palette256({0xFF00FF, 0x00FFFF, 0x800000}),
      .pixels = std::string("\0\x01\x02\0", 4)},
     {13, 11, 4}},
    {"V4 header", {.width = 2, .height = 1, .headersize = 108, .pixels = "\x9C\0\0\0"}, {12, 9}},
    {"pixels after a gap",
     {.width = 2, .height = 1, .gap = 7, .pixels = std::string("\x9C\0\0\0", 4)},
     {12, 9}},
    {"RLE8 runs, literals, jumps and row ends",
     {.width = 6,
      .height = 3,
      .bits = 8,
      .compression = 1,
      .palette = palette256({FILE_RGB, FILE_RGB + 16}),
      .pixels = std::string("\x03\x01\x00\x00"
                            "\x00\x03\x02\x03\x09\x00\x00\x02\x01\x00\x02\x0C\x00\x00"
                            "\x08\x0E\x00\x01",
                            22)},
     {11, 11, 11, 11, 11, 11, 2, 6, 12, 15, 9, 9, 4, 4, 4, 15, 15, 15}},
    {"RLE4 runs and an odd literal",
     {.width = 5,
      .height = 2,
      .compression = 2,
      .pixels = std::string("\x05\x9C\x00\x00"
                            "\x00\x03\x12\x30\x02\xEE\x00\x01",
                            12)},
     {4, 2, 6, 11, 11, 12, 9, 12, 9, 12}},
    {"RLE4 odd literal before a row end",
     {.width = 4,
      .height = 2,
      .compression = 2,
      .pixels = std::string("\x00\x03\x12\x30\x00\x00"
                            "\x00\x03\x45\x60\x00\x01",
                            12)},
     {1, 5, 3, 15, 4, 2, 6, 15}},
    {"RLE jump below the last row",
     {.width = 2,
      .height = 2,
      .bits = 8,
      .compression = 1,
      .palette = palette256({FILE_RGB, FILE_RGB + 16}),
      .pixels = std::string("\x02\x01\x00\x02\x00\x05\x02\x02", 8)},
     {15, 15, 4, 4}},
    {"RLE literal cut short",
     {.width = 4,
      .height = 1,
      .bits = 8,
      .compression = 1,
      .palette = palette256({FILE_RGB, FILE_RGB + 16}),
      .pixels = std::string("\x00\x04\x01\x01", 4)},
     {4, 4, 15, 15}},
};

TEST_F(BmpTest, EveryKindLoadsWithItsColours) {
  for (const FormatCase& c : FORMATS) {
    writefile("kind.bmp", makebmp(c.fields));
    // // No case is 7 x 7, so the size checks below show that the load replaced the canvas's own
    // size.
    Canvas canvas(0, 0, 20, 20, 7, 7);
    ASSERT_EQ(canvas.loadbitmap("kind.bmp"), LOAD_DONE) << c.name;
    EXPECT_EQ(canvas.width(), static_cast<uint32_t>(c.fields.width)) << c.name;
    // // A negative height only marks top-down rows: -2 loads as 2 rows.
    EXPECT_EQ(canvas.height(), static_cast<uint32_t>(std::abs(c.fields.height))) << c.name;
    EXPECT_EQ(picture(canvas), c.expected) << c.name;
  }
}

// Plain files cut short, of each depth and row order: the pixels whose bytes
// are missing, wholly or in part, are white; those before are read.
TEST_F(BmpTest, PixelsMissingFromAShortPlainFileAreWhite) {
  // // Index 0 is black, so a missing byte read as zero would give 0 and not the 15 expected.
  const std::vector<uint32_t> blackred = {0x000000, 0xFF0000};
  const struct {
    const char* name;
    BmpFields fields;
    // // Counted in file order, row padding included. At 24 bits three pixels take 9 bytes, padded
    // to 12: keeping 16 leaves the bottom row, one whole pixel of the row above and a single byte
    // of the next pixel, which is therefore white.
    size_t kept;  // pixel bytes left in the file
    Pixels expected;
  } cases[] = {
      {"1-bit",
       {.width = 10,
        .height = 1,
        .bits = 1,
        .palette = blackred,
        .pixels = std::string("\xFF\xC0\0\0", 4)},
       1,
       {4, 4, 4, 4, 4, 4, 4, 4, 15, 15}},
      {"4-bit of another palette",
       {.width = 5,
        .height = 1,
        .palette = blackred,
        .colorsused = 2,
        .pixels = std::string("\x11\x11\x10\0", 4)},
       1,
       {4, 4, 15, 15, 15}},
      {"8-bit",
       {.width = 5,
        .height = 2,
        .bits = 8,
        .palette = blackred,
        .colorsused = 2,
        .pixels = std::string("\1\1\1\1\1\0\0\0\1\1\1\1\1\0\0\0", 16)},
       10,
       {4, 4, 15, 15, 15, 4, 4, 4, 4, 4}},
      {"24-bit cut inside a pixel",
       {.width = 3,
        .height = 2,
        .bits = 24,
        .pixels = std::string("\0\0\xFF\0\0\xFF\0\0\xFF\0\0\0"
                              "\0\xFF\0\0\xFF\0\0\xFF\0\0\0\0",
                              24)},
       16,
       {10, 15, 15, 12, 12, 12}},
      {"top-down rows",
       {.width = 2, .height = -3, .pixels = std::string("\x99\0\0\0\x99\0\0\0\x99\0\0\0", 12)},
       5,
       {12, 12, 12, 12, 15, 15}},
  };
  for (const auto& c : cases) {
    const std::string whole = makebmp(c.fields);
    // // The pixel bytes end the file, so the size less theirs is all that precedes them. The
    // headers stay whole and still give the full width and height.
    writefile("short.bmp", whole.substr(0, whole.size() - c.fields.pixels.size() + c.kept));
    Canvas canvas(0, 0, 20, 20, 7, 7);
    ASSERT_EQ(canvas.loadbitmap("short.bmp"), LOAD_DONE) << c.name;
    EXPECT_EQ(picture(canvas), c.expected) << c.name;
  }
}

// A short file of several blocks of rows: the rows the file holds, from the
// bottom, and the first half of the next one are read, the rest is white.
TEST_F(BmpTest, AShortFileOfManyBlocksIsWhiteFromWhereItEnds) {
  constexpr int W = 2000;
  constexpr int H = 300;
  // // Two pixels a byte. The 1000 bytes are a multiple of four, so the rows need no padding;
  // another W may need it.
  constexpr size_t ROW = W / 2;
  constexpr int HELD = 100;  // whole rows in the file
  const std::string whole =
      makebmp({.width = W, .height = H, .pixels = std::string(ROW * H, '\x99')});
  // // Keeps 100,500 pixel bytes: 100 rows of 1000 and half a row.
  writefile("long.bmp", whole.substr(0, whole.size() - ROW * H + ROW * HELD + ROW / 2));
  Canvas canvas(0, 0, 20, 20, 7, 7);
  ASSERT_EQ(canvas.loadbitmap("long.bmp"), LOAD_DONE);
  const Pixels got = picture(canvas);
  for (int y = 0; y < H; y++) {
    // // The number of red pixels from the left: all 2000 in rows 200 to 299, 1000 in row 199,
    // none above.
    const int red = y >= H - HELD ? W : y == H - HELD - 1 ? W / 2 : 0;
    for (int x = 0; x < W; x++) {
      // // Stops at the first wrong pixel, as a failed load could otherwise report up to 600,000.
      ASSERT_EQ(got[static_cast<size_t>(y) * W + x], x < red ? 12 : 15) << x << "," << y;
    }
  }
}

}  // namespace
