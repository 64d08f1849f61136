/*
 * Feeds the BMP loader files that break one rule at a time, and a few that sit just inside the
 * rules. The helpers return functions that build a file when called, so the tables hold recipes
 * and the bytes are made while a test runs. Refused files all go through one canvas, whose size,
 * scroll position, pixels and swap files must come through unchanged; accepted ones each get a new
 * canvas.
 */
#include <functional>
#include <string>
#include <vector>

#include "canvas/bmptest.h"
#include "platform/graphics.h"

namespace {

// A good 8 x 4 picture of the program's own form.
std::string goodfile() {
  // Eight pixels at 4 bits make a 4-byte row, so the four rows take 16 bytes. With 118 bytes of
  // headers and palette the file has 134, the length the cases below are measured against.
  return makebmp({.width = 8, .height = 4, .pixels = std::string(16, '\x12')});
}

// Edits the good file at one place.
std::function<std::string()> with32(size_t at, uint32_t value) {
  // The capture is by copy because the parameters are gone by the time the function is called.
  return [=] {
    std::string file = goodfile();
    put32(file, at, value);
    return file;
  };
}

// The first `length` bytes of the good file; a length over 134 would give it whole.
std::function<std::string()> cut(size_t length) {
  return [=] { return goodfile().substr(0, length); };
}

std::function<std::string()> made(BmpFields fields) {
  return [=] { return makebmp(fields); };
}

const struct {
  const char* name;
  // The offsets used are 10 for the pixel offset, 14 header size, 18 width, 22 height, 28 depth,
  // 30 compression and 46 palette count. A 32-bit write at 28 also covers the lower half of the
  // compression, which stays 0. Lengths are chosen against the layout: 40 is short of the 54 bytes
  // of both headers, 100 short of the palette's end at 118, and a header of 124 would end at 14 +
  // 124 = 138, past 134.
  std::function<std::string()> file;
} REFUSED[] = {
    {"empty file", cut(0)},
    {"not BM", [] { return "XY" + goodfile().substr(2); }},
    {"shorter than the file header", cut(10)},
    {"shorter than the information header", cut(40)},
    {"palette cut short", cut(100)},
    {"unknown header size", with32(14, 99)},
    {"header size past the end", with32(14, 124)},
    {"width of 65,536", with32(18, 65536)},
    {"negative width", with32(18, 0xFFFFFFFF)},
    {"height of 65,536", with32(22, 65536)},
    {"top-down height of 65,536", with32(22, static_cast<uint32_t>(-65536))},
    {"the largest height there is", with32(22, 0x80000000)},
    {"depth of 3 bits", with32(28, 3)},
    {"depth of 0 bits (embedded JPEG or PNG)", with32(28, 0)},
    {"unknown compression", with32(30, 7)},
    {"RLE8 at 4 bits", with32(30, 1)},
    {"bit fields at 4 bits", with32(30, 3)},
    {"top-down RLE", made({.width = 2, .height = -2, .bits = 8, .compression = 1})},
    {"palette larger than the file", with32(46, 1000000)},
    {"pixel offset past the end", with32(10, 200)},
    {"bit fields past the end", made({.width = 1, .height = 1, .bits = 16, .compression = 3})},
    {"OS/2 Huffman coding",
     made({.width = 8, .height = 1, .bits = 1, .compression = 3, .headersize = 64})},
};

TEST_F(BmpTest, FilesItCannotReadAreRefusedAndChangeNothing) {
  Canvas canvas(52, 23, 622, 444, 30, 20);
  // 600 is 30 * 20, the whole picture.
  for (size_t i = 0; i < 600; i++) canvas.buffer()->set(i, static_cast<char>(i % 16));
  canvas.xbegin = 4;
  canvas.ybegin = 2;
  const std::vector<uint8_t> before = picture(canvas);
  for (const auto& c : REFUSED) {
    writefile("bad.bmp", c.file());
    EXPECT_EQ(canvas.loadbitmap("bad.bmp"), LOAD_REFUSED) << c.name;
    EXPECT_EQ(canvas.width(), 30u) << c.name;
    EXPECT_EQ(canvas.height(), 20u) << c.name;
    EXPECT_EQ(canvas.xbegin, 4u) << c.name;
    EXPECT_EQ(canvas.ybegin, 2u) << c.name;
    EXPECT_EQ(picture(canvas), before) << c.name;
    // The one swap file is the canvas's own buffer; a second would be left over from a refused
    // load.
    EXPECT_EQ(swapfiles().size(), 1u) << c.name;
  }
  EXPECT_EQ(getpixel(500, 470), 0);
}

TEST_F(BmpTest, FilesAtTheEdgeOfTheRulesAreRead) {
  // Each case is the near side of a limit in REFUSED: an offset of 134 equals the file's length
  // where 200 is beyond it, and 65,535 is one less than the side that is refused.
  const struct {
    const char* name;
    std::function<std::string()> file;
    uint32_t width, height;
  } accepted[] = {
      {"pixel offset at the end of the file", with32(10, 118 + 16), 8, 4},
      {"planes of 0",
       [] {
         std::string file = goodfile();
         file[26] = 0;
         return file;
       },
       8, 4},
      {"sides of 65,535", made({.width = 65535, .height = 1}), 65535, 1},
  };
  for (const auto& c : accepted) {
    writefile("edge.bmp", c.file());
    Canvas canvas(0, 0, 20, 20, 3, 3);
    EXPECT_EQ(canvas.loadbitmap("edge.bmp"), LOAD_DONE) << c.name;
    EXPECT_EQ(canvas.width(), c.width) << c.name;
    EXPECT_EQ(canvas.height(), c.height) << c.name;
  }
}

}  // namespace
