// A picture whose file has a palette of at most sixteen entries keeps that
// palette and every index: OPEN and SAVE in the same format change no index
// and no entry, at every depth and in both formats; a file of more colours
// takes the nearest VGA colours, as before.

#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

#include "canvas/bmptest.h"
#include "files/picturefiles.h"

namespace {

constexpr int W = 9;
constexpr int H = 5;

// Big-endian fields and chunks of a PNG file.
void putbe(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
}

void chunk(std::string& file, const char* type, const std::string& data) {
  putbe(file, static_cast<uint32_t>(data.size()));
  const std::string body = type + data;
  file += body;
  putbe(file,
        static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

// An indexed PNG of W x H at `bits` a pixel whose pixel (x, y) has index
// index(x, y), with `palette`; interlaced files are made by PIL elsewhere.
std::string makepng(int bits, const std::vector<uint32_t>& palette,
                    const std::function<int(int, int)>& index) {
  std::string ihdr;
  putbe(ihdr, W);
  putbe(ihdr, H);
  ihdr += static_cast<char>(bits);
  ihdr += '\3';
  ihdr.append(3, '\0');
  std::string plte;
  for (uint32_t rgb : palette) {
    plte += static_cast<char>(rgb >> 16);
    plte += static_cast<char>(rgb >> 8);
    plte += static_cast<char>(rgb);
  }
  std::string raw;
  for (int y = 0; y < H; y++) {
    raw += '\0';
    std::string row((W * bits + 7) / 8, '\0');
    for (int x = 0; x < W; x++) {
      const int bit = x * bits;
      row[bit / 8] = static_cast<char>(row[bit / 8] | index(x, y) << (8 - bits - bit % 8));
    }
    raw += row;
  }
  uLongf length = compressBound(raw.size());
  std::string deflated(length, '\0');
  compress(reinterpret_cast<Bytef*>(deflated.data()), &length,
           reinterpret_cast<const Bytef*>(raw.data()), raw.size());
  deflated.resize(length);
  std::string file("\x89PNG\r\n\x1A\n", 8);
  chunk(file, "IHDR", ihdr);
  chunk(file, "PLTE", plte);
  chunk(file, "IDAT", deflated);
  chunk(file, "IEND", "");
  return file;
}

// The pixels of a BMP file of W x H at `bits` a pixel (1, 4 or 8), bottom
// row first.
std::string bmppixels(int bits, const std::function<int(int, int)>& index) {
  std::string pixels;
  const size_t stride = (W * bits + 31) / 32 * 4;
  for (int y = H - 1; y >= 0; y--) {
    std::string row(stride, '\0');
    for (int x = 0; x < W; x++) {
      const int bit = x * bits;
      row[bit / 8] = static_cast<char>(row[bit / 8] | index(x, y) << (8 - bits - bit % 8));
    }
    pixels += row;
  }
  return pixels;
}

std::vector<uint32_t> colours(int n) {
  std::vector<uint32_t> palette;
  for (int i = 0; i < n; i++)
    palette.push_back(0x2468ACu * static_cast<uint32_t>(i + 3) & 0xFFFFFF);
  return palette;
}

// The screen's VGA colours in the order the program reads a file's entries:
// a BMP's file index f is display colour bmpcolor(f), a PNG's index its own.
std::vector<uint32_t> vgaentries(bool png) {
  std::vector<uint32_t> palette;
  for (int f = 0; f < 16; f++) palette.push_back(VGA_PALETTE[png ? f : bmpcolor(f)]);
  return palette;
}

struct Case {
  const char* name;
  std::string file;
  bool png;
  std::vector<uint32_t> palette;  // the file's palette entries
  std::function<int(int, int)> index;
};

int twoof(int x, int y) {
  return (x + y) % 2;
}
int fourof(int x, int y) {
  return (x * y) % 4;
}
int sixteenof(int x, int y) {
  return (x + 3 * y) % 16;
}
int fiveof(int x, int y) {
  return (2 * x + y) % 5;
}

std::vector<Case> cases() {
  return {
      {"BMP 1-bit",
       makebmp({.width = W,
                .height = H,
                .bits = 1,
                .palette = colours(2),
                .pixels = bmppixels(1, twoof)}),
       false, colours(2), twoof},
      {"BMP 4-bit, sixteen entries",
       makebmp(
           {.width = W, .height = H, .palette = colours(16), .pixels = bmppixels(4, sixteenof)}),
       false, colours(16), sixteenof},
      {"BMP 4-bit, five entries",
       makebmp({.width = W,
                .height = H,
                .palette = colours(5),
                .colorsused = 5,
                .pixels = bmppixels(4, fiveof)}),
       false, colours(5), fiveof},
      {"BMP 8-bit, sixteen entries",
       makebmp({.width = W,
                .height = H,
                .bits = 8,
                .palette = colours(16),
                .colorsused = 16,
                .pixels = bmppixels(8, sixteenof)}),
       false, colours(16), sixteenof},
      {"BMP 4-bit, the screen's VGA colours",
       makebmp({.width = W,
                .height = H,
                .palette = vgaentries(false),
                .pixels = bmppixels(4, sixteenof)}),
       false, vgaentries(false), sixteenof},
      {"PNG 1-bit", makepng(1, colours(2), twoof), true, colours(2), twoof},
      {"PNG 2-bit", makepng(2, colours(4), fourof), true, colours(4), fourof},
      {"PNG 4-bit", makepng(4, colours(16), sixteenof), true, colours(16), sixteenof},
      {"PNG 8-bit, five entries", makepng(8, colours(5), fiveof), true, colours(5), fiveof},
      {"PNG 4-bit, the screen's VGA colours", makepng(4, vgaentries(true), sixteenof), true,
       vgaentries(true), sixteenof},
  };
}

TEST_F(BmpTest, APaletteOfSixteenEntriesOrFewerKeepsEveryIndexAndEntryThroughOpenAndSave) {
  for (const Case& c : cases()) {
    const std::string name = c.png ? "own.png" : "own.bmp";
    writefile(name, c.file);
    Canvas canvas(0, 0, 20, 20, 3, 3);
    ASSERT_EQ(canvas.loadbitmap(name.c_str()), LOAD_DONE) << c.name;
    for (size_t f = 0; f < c.palette.size(); f++) {
      const int value = c.png ? static_cast<int>(f) : bmpcolor(static_cast<int>(f));
      EXPECT_EQ(canvas.document.palette()[value], c.palette[f]) << c.name << f;
    }
    ASSERT_EQ(canvas.savebitmap(name.c_str()), 1) << c.name;
    Picture saved;
    const std::string bytes = contents(name);
    ASSERT_EQ(decodepicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), saved),
              ReadResult::DONE)
        << c.name;
    ASSERT_EQ(saved.palette.size(), 16u) << c.name;
    for (size_t i = 0; i < c.palette.size(); i++) {
      EXPECT_EQ(saved.palette[i], c.palette[i]) << c.name << i;
    }
    for (int y = 0; y < H; y++) {
      for (int x = 0; x < W; x++) {
        const int index = c.png ? saved.store->data()[y * W + x] : fourbitindex(bytes, x, y);
        ASSERT_EQ(index, c.index(x, y)) << c.name << " at " << x << ", " << y;
      }
    }
  }
}

// The program's own files save as they were, byte for byte; and once the
// colours of a file read as the VGA ones are set again (as NEW and every
// colour step do), SAVE writes the program's own palette, as for a new
// picture.
TEST_F(BmpTest, OwnFilesSaveAsTheyWereAndColoursSetAgainAreWrittenAsANewPictures) {
  for (const char* extension : {".bmp", ".png"}) {
    const std::string own = std::string("own") + extension;
    const std::string again = std::string("again") + extension;
    Canvas fresh(0, 0, 20, 20, W, H);
    for (int i = 0; i < W * H; i++) fresh.buffer()->data()[i] = static_cast<uint8_t>(i * 7 % 16);
    ASSERT_EQ(fresh.savebitmap(own.c_str()), 1) << extension;
    Canvas canvas(0, 0, 20, 20, 3, 3);
    ASSERT_EQ(canvas.loadbitmap(own.c_str()), LOAD_DONE) << extension;
    ASSERT_EQ(canvas.savebitmap(again.c_str()), 1) << extension;
    EXPECT_EQ(contents(again), contents(own)) << extension;

    const bool png = extension == std::string(".png");
    const std::string vga = std::string("vga") + extension;
    writefile(vga, png ? makepng(4, vgaentries(true), sixteenof)
                       : makebmp({.width = W,
                                  .height = H,
                                  .palette = vgaentries(false),
                                  .pixels = bmppixels(4, sixteenof)}));
    ASSERT_EQ(canvas.loadbitmap(vga.c_str()), LOAD_DONE) << extension;
    canvas.document.setpalette(canvas.document.palette());
    ASSERT_EQ(canvas.savebitmap(again.c_str()), 1) << extension;
    Picture written;
    Picture described;
    const std::string bytes = contents(again);
    const std::string ownbytes = contents(own);
    ASSERT_EQ(decodepicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), written),
              ReadResult::DONE);
    ASSERT_EQ(decodepicture(reinterpret_cast<const uint8_t*>(ownbytes.data()), ownbytes.size(),
                            described),
              ReadResult::DONE);
    EXPECT_EQ(written.palette, described.palette) << extension;
  }
}

// More entries than sixteen: the nearest VGA colours, written as the
// program's own palette.
TEST_F(BmpTest, APaletteOfMoreEntriesTakesTheNearestVgaColours) {
  const std::vector<uint32_t> many = {0xFF0000, 0x0000FF, 0x00FF00, 0xFFFFFF};
  std::vector<uint32_t> palette = many;
  palette.resize(17, 0);
  const Case more[] = {
      {"BMP 8-bit, seventeen entries",
       makebmp({.width = W,
                .height = H,
                .bits = 8,
                .palette = palette,
                .colorsused = 17,
                .pixels = bmppixels(8, fourof)}),
       false, palette, fourof},
      {"PNG 8-bit, seventeen entries", makepng(8, palette, fourof), true, palette, fourof},
  };
  for (const Case& c : more) {
    const std::string name = c.png ? "more.png" : "more.bmp";
    writefile(name, c.file);
    Canvas canvas(0, 0, 20, 20, 3, 3);
    ASSERT_EQ(canvas.loadbitmap(name.c_str()), LOAD_DONE) << c.name;
    EXPECT_EQ(canvas.document.palette(), VGA_PALETTE) << c.name;
    for (int y = 0; y < H; y++) {
      for (int x = 0; x < W; x++) {
        EXPECT_EQ(canvas.buffer()->data()[y * W + x], nearestcolor(many[fourof(x, y)])) << c.name;
      }
    }
  }
}

}  // namespace
