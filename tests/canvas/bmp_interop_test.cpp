/*
 * Exchanges BMP files between Canvas and two other programs, ImageMagick and Python's PIL, and
 * runs a suite of sample files through the loader. In one direction a seeded random picture is
 * saved and the other program's RGB decoding is compared with it; in the other, a one-row PPM of
 * known colours is converted to BMP and loaded back. Tests that need a program skip themselves
 * when it is not installed. Expected colours depend on whether the file's palette became the
 * picture's own, so the checks carry that flag along with the pixels.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "canvas/bmptest.h"
#include "support/otherprograms.h"

namespace fs = std::filesystem;

namespace {

// Sixteen colours, most of the sixteen and some between them (so that
// other programs write them at 4 bits), and the display colour each loads as.
const struct {
  uint32_t rgb;
  // The last four samples lie off the display palette and test the nearest match by squared
  // distance: 0xFA0505 is 25 + 25 + 25 = 75 away from 0xFF0000, so it loads as 12. A new sample
  // needs its colour worked out in the same way as nearestcolor does.
  uint8_t color;
} SAMPLES[] = {
    {0x000000, 0},  {0x000080, 1},  {0x008000, 2},  {0x800000, 4},  {0xC0C0C0, 7},  {0x808080, 8},
    {0x0000FF, 9},  {0x00FF00, 10}, {0x00FFFF, 11}, {0xFF0000, 12}, {0xFFFF00, 14}, {0xFFFFFF, 15},
    {0xFA0505, 12}, {0x646464, 8},  {0x00005A, 1},  {0xC8C8BE, 7},
};
constexpr int SAMPLE_COUNT = sizeof SAMPLES / sizeof SAMPLES[0];

// The samples as a one-row PPM file for the other programs to convert.
void writesamples(const std::string& path) {
  // P6 is the binary form of PPM: a text header with width, height and largest value, one
  // whitespace character, then raw bytes. With 16 samples the pixels take 48 bytes.
  std::string ppm = "P6 " + std::to_string(SAMPLE_COUNT) + " 1 255\n";
  for (const auto& s : SAMPLES) {
    // The casts keep the low eight bits of each shift, which gives red, green, blue, the order PPM
    // needs; 0xFA0505 becomes FA 05 05.
    ppm += static_cast<char>(s.rgb >> 16);
    ppm += static_cast<char>(s.rgb >> 8);
    ppm += static_cast<char>(s.rgb);
  }
  writefile(path, ppm);
}

// The samples' colours as a file holds them: their own where the file's
// palette is the picture's, else those of the display colours they load as.
std::vector<uint32_t> samplergb(bool own) {
  // The order follows SAMPLES, so the result can be compared directly with the pixels of the
  // one-row picture.
  std::vector<uint32_t> colors;
  for (const auto& s : SAMPLES) colors.push_back(own ? s.rgb : displayrgb(s.color));
  return colors;
}

// Bits per pixel of a BMP, a little-endian 16-bit field at offset 28, which is 14 bytes of file
// header and 14 of the information header. The bytes go through uint8_t because a plain char may
// be negative and would then spread its sign over the upper bits. The file must have at least 30
// bytes.
uint16_t bitsof(const std::string& file) {
  return static_cast<uint16_t>(static_cast<uint8_t>(file[28]) | static_cast<uint8_t>(file[29])
                                                                    << 8);
}

// Adds the steps the tests repeat: saving a picture to be read elsewhere, comparing an RGB
// decoding with display colours, and loading a file as display colour numbers.
class BmpInterop : public BmpTest {
 protected:
  // A saved picture of every colour with an odd width.
  std::vector<uint8_t> saverandom(const char* path) {
    // 37 pixels at 4 bits fill 18 bytes and half of another, and rows are padded to a multiple of
    // four, so each takes 20 bytes. A reader that got the padding wrong would shear the picture.
    Canvas canvas(0, 0, 20, 20, 37, 23);
    // The fixed seed gives the same picture on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (size_t i = 0; i < 37 * 23; i++) canvas.buffer()->data()[i] = random() % 16;
    EXPECT_EQ(canvas.savebitmap(path), 1);
    return picture(canvas);
  }

  void expectrgb(const std::string& rgb, const std::vector<uint8_t>& colors, const char* who) {
    // The size check comes first because rgbat indexes without a bounds check. A program that gave
    // no output fails here too, as 0 differs from 37 * 23 * 3 = 2553.
    ASSERT_EQ(rgb.size(), colors.size() * 3) << who;
    // Mismatches are counted and checked once, so a wrong decoding gives one message and not
    // hundreds.
    int wrong = 0;
    for (size_t i = 0; i < colors.size(); i++) wrong += rgbat(rgb, i) != displayrgb(colors[i]);
    EXPECT_EQ(wrong, 0) << who;
  }

  std::vector<uint8_t> load(const std::string& path, int expected = 1) {
    // The canvas starts at 3 x 3, a size none of the loaded pictures has, so a load that changed
    // nothing would show up in the result.
    Canvas canvas(0, 0, 20, 20, 3, 3);
    EXPECT_EQ(canvas.loadbitmap(path.c_str()), expected) << path;
    return picture(canvas);
  }
};

TEST_F(BmpInterop, ImageMagickReadsSavedPictures) {
  if (!haveimagemagick()) GTEST_SKIP() << "ImageMagick is not installed";
  const std::vector<uint8_t> colors = saverandom("saved.bmp");
  expectrgb(imagemagickrgb("saved.bmp"), colors, "ImageMagick");
}

TEST_F(BmpInterop, PilReadsSavedPictures) {
  if (!havepil()) GTEST_SKIP() << "Python's PIL is not installed";
  const std::vector<uint8_t> colors = saverandom("saved.bmp");
  expectrgb(pilrgb("saved.bmp"), colors, "PIL");
}

// Pictures of other programs load in their own colours where their palette
// has at most sixteen entries, else in the nearest display colours.
TEST_F(BmpInterop, PicturesWrittenByImageMagickLoad) {
  if (!haveimagemagick()) GTEST_SKIP() << "ImageMagick is not installed";
  writesamples("samples.ppm");
  const struct {
    const char* options;
    // The depth the converter must write. It is checked before the load, so that a converter
    // choosing another format fails there and does not quietly test a different path of the
    // loader.
    uint16_t bits;
    // True for the 4-bit kinds, whose palette fits the sixteen colours a picture can hold; the
    // 8-bit and 24-bit kinds are matched to the display colours.
    bool own;
  } kinds[] = {{"-type Palette BMP3:", 4, true},
               {"-type Palette BMP:", 4, true},
               {"-type Palette -compress RLE BMP3:", 8, false},
               {"BMP3:", 24, false},
               {"BMP:", 24, false}};
  for (const auto& kind : kinds) {
    // The shell runs echo only if the conversion succeeded, so empty output means failure and
    // made.bmp may be missing or left from the kind before.
    ASSERT_FALSE(
        commandoutput(std::string(CONVERT) + " samples.ppm " + kind.options + "made.bmp && echo ok")
            .empty());
    ASSERT_EQ(bitsof(contents("made.bmp")), kind.bits) << kind.options;
    const LoadedColors loaded = loadcolors("made.bmp");
    EXPECT_EQ(loaded.own, kind.own) << kind.options;
    EXPECT_EQ(loaded.rgb, samplergb(kind.own)) << kind.options;
  }
  // In a plain PBM 1 is black and 0 is white, so these five pixels are black, white, black, black,
  // white.
  writefile("bw.pbm", "P1 5 1 1 0 1 1 0");
  ASSERT_FALSE(
      commandoutput(std::string(CONVERT) + " bw.pbm -type bilevel BMP3:bw.bmp && echo ok").empty());
  ASSERT_EQ(bitsof(contents("bw.bmp")), 1);
  // White comes out as display colour 4 because file index 1 stands for display colour 4, the same
  // swap that Canvas::getcol makes. The next check shows that colour 4 of this picture's own
  // palette is white.
  EXPECT_EQ(load("bw.bmp"), (std::vector<uint8_t>{0, 4, 0, 0, 4}));
  EXPECT_EQ(loadcolors("bw.bmp").rgb, (std::vector<uint32_t>{0, 0xFFFFFF, 0, 0, 0xFFFFFF}));
}

TEST_F(BmpInterop, PicturesWrittenByPilLoad) {
  if (!havepil()) GTEST_SKIP() << "Python's PIL is not installed";
  writesamples("samples.ppm");
  const struct {
    const char* mode;
    uint16_t bits;
    bool own;
  } kinds[] = {{"RGB", 24, false}, {"P", 8, false}};
  for (const auto& kind : kinds) {
    // The shell's single quotes let the double quotes reach Python untouched. The mode follows the
    // script as an argument and arrives as sys.argv[1]; palette=1 asks PIL for a palette adapted
    // to the picture.
    const std::string script = std::string(PYTHON) +
                               " -c 'import sys; from PIL import Image; "
                               "Image.open(\"samples.ppm\").convert(sys.argv[1], palette=1)"
                               ".save(\"made.bmp\")' " +
                               kind.mode + " && echo ok";
    ASSERT_FALSE(commandoutput(script).empty()) << kind.mode;
    ASSERT_EQ(bitsof(contents("made.bmp")), kind.bits) << kind.mode;
    const LoadedColors loaded = loadcolors("made.bmp");
    EXPECT_EQ(loaded.own, kind.own) << kind.mode;
    EXPECT_EQ(loaded.rgb, samplergb(kind.own)) << kind.mode;
  }
  // Mode "1" is PIL's one-bit image, in which 0 is black and 255 white, so the file holds the
  // indices 0, 1, 1, 0, 1.
  ASSERT_FALSE(commandoutput(std::string(PYTHON) +
                             " -c 'from PIL import Image; im = Image.new(\"1\", (5, 1)); "
                             "im.putdata([0, 255, 255, 0, 255]); im.save(\"bw.bmp\")' && echo ok")
                   .empty());
  ASSERT_EQ(bitsof(contents("bw.bmp")), 1);
  EXPECT_EQ(load("bw.bmp"), (std::vector<uint8_t>{0, 4, 4, 0, 4}));
  EXPECT_EQ(loadcolors("bw.bmp").rgb, (std::vector<uint32_t>{0, 0xFFFFFF, 0xFFFFFF, 0, 0xFFFFFF}));
}

// The files of one suite directory in sorted order, since a directory iterator gives them in no
// particular order and failures should come in the same order each time. A missing directory
// throws.
std::vector<fs::path> suitefiles(const char* kind) {
  std::vector<fs::path> files;
  for (const auto& entry :
       fs::directory_iterator(fs::path(PIXRA_TEST_DATA) / "bmp/bmpsuite" / kind)) {
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST_F(BmpInterop, GoodSuitePicturesLoadAsImageMagickShowsThem) {
  if (!haveimagemagick()) GTEST_SKIP() << "ImageMagick is not installed";
  for (const fs::path& file : suitefiles("g")) {
    const std::string rgb = imagemagickrgb(file);
    ASSERT_FALSE(rgb.empty()) << file;
    const LoadedColors loaded = loadcolors(file);
    // The expectation follows the loader's own answer about the palette: exact colours if it kept
    // the file's, otherwise ImageMagick's colours moved to the nearest display colours. This test
    // does not check whether that choice was right.
    const std::vector<uint32_t> expected = seenas(rgb, loaded.own);
    // Equal sizes must be certain before the loop, which indexes both vectors by the same counter.
    ASSERT_EQ(loaded.rgb.size(), expected.size()) << file;
    int wrong = 0;
    for (size_t i = 0; i < expected.size(); i++) wrong += loaded.rgb[i] != expected[i];
    EXPECT_EQ(wrong, 0) << file;
  }
}

TEST_F(BmpInterop, DoubtfulAndBadSuiteFilesAreReadOrRefusedCleanly) {
  // The files of the "q" and "b" directories that must be refused, matched by bare file name; the
  // others there must load. A file added to either directory therefore needs a place here if the
  // loader is to turn it down.
  const std::vector<std::string> refused = {
      "badbitcount.bmp", "badheadersize.bmp", "badpalettesize.bmp", "badwidth.bmp",
      "reallybig.bmp",   "rletopdown.bmp",    "pal1huffmsb.bmp",    "rgb24jpeg.bmp",
      "rgb24png.bmp",    "rgb24rle24.bmp",    "rgba64.bmp"};
  for (const char* kind : {"q", "b"}) {
    for (const fs::path& file : suitefiles(kind)) {
      const bool refuse =
          std::find(refused.begin(), refused.end(), file.filename()) != refused.end();
      // A new canvas for each file, so that nothing carries over from one load to the next.
      Canvas canvas(0, 0, 20, 20, 3, 3);
      const LoadResult result = canvas.loadbitmap(file.c_str());
      EXPECT_EQ(result, refuse ? LOAD_REFUSED : LOAD_DONE) << file;
      if (result == LOAD_DONE) {
        EXPECT_GT(canvas.width(), 0u) << file;
        // Drawing the result also runs the display code on whatever size and colours the file
        // produced.
        canvas.display();
      }
    }
  }
}

}  // namespace
