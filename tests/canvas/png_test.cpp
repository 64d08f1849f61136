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

const fs::path PNGSUITE = fs::path(PIXRA_TEST_DATA) / "png" / "pngsuite" / "png";

// PIL's decoding composed over white, 16-bit grey samples reduced to 8 bits
// first (PIL would cut them).
std::string overwhitergb(const std::string& path) {
  return commandoutput(
      std::string(PYTHON) +
      " -c 'import sys; from PIL import Image; i = Image.open(sys.argv[1]); "
      "i = i.convert(\"I\").point(lambda v: v / 256).convert(\"L\") "
      "if i.mode.startswith(\"I\") else i; i = i.convert(\"RGBA\"); "
      "w = Image.new(\"RGBA\", i.size, (255, 255, 255, 255)); "
      "sys.stdout.buffer.write(Image.alpha_composite(w, i).convert(\"RGB\").tobytes())' '" +
      path + "'");
}

std::vector<fs::path> suite(bool corrupt) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(PNGSUITE)) {
    const std::string name = entry.path().filename();
    if (entry.path().extension() == ".png" && (name[0] == 'x') == corrupt) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

class PngTest : public BmpTest {
 protected:
  std::vector<uint8_t> saverandom(const char* path, int width, int height) {
    Canvas canvas(0, 0, 20, 20, width, height);
    std::mt19937 random(7);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; i++) {
      canvas.buffer()->data()[i] = random() % 16;
    }
    EXPECT_EQ(canvas.savebitmap(path), 1);
    return picture(canvas);
  }
};

// Every file of PngSuite that is not corrupt is read, each pixel PIL's
// decoding over white: its colour where the palette of at most sixteen
// entries is the picture's own, else the nearest display colour.
TEST_F(PngTest, EveryPngSuiteFileReadsAsPilDecodesIt) {
  if (!fs::exists(PNGSUITE)) GTEST_SKIP() << "PngSuite is not there";
  if (!havepil()) GTEST_SKIP() << "Python's PIL is not installed";
  const std::vector<fs::path> files = suite(false);
  ASSERT_GT(files.size(), 150u);
  for (const fs::path& file : files) {
    const LoadedColors loaded = loadcolors(file);
    const std::vector<uint32_t> seen = seenas(overwhitergb(file), loaded.own);
    ASSERT_EQ(seen.size(), loaded.rgb.size()) << file;
    int wrong = 0;
    for (size_t i = 0; i < seen.size(); i++) wrong += loaded.rgb[i] != seen[i];
    EXPECT_EQ(wrong, 0) << file;
  }
}

TEST_F(PngTest, EveryCorruptPngSuiteFileIsRefused) {
  if (!fs::exists(PNGSUITE)) GTEST_SKIP() << "PngSuite is not there";
  const std::vector<fs::path> files = suite(true);
  ASSERT_GT(files.size(), 10u);
  for (const fs::path& file : files) {
    Canvas canvas(0, 0, 20, 20, 3, 3);
    EXPECT_EQ(canvas.loadbitmap(file.c_str()), LOAD_REFUSED) << file;
    EXPECT_EQ(canvas.width(), 3u);
  }
}

// A ".png" name, in any case, writes a 4-bit indexed PNG that the program,
// PIL and ImageMagick read as it was; pictures of several blocks of rows
// and of odd widths included.
TEST_F(PngTest, SavedPngsReadBackEverywhere) {
  const struct {
    const char* name;
    int width;
    int height;
  } cases[] = {{"small.png", 1, 1}, {"odd.PNG", 37, 23}, {"blocks.png", 3001, 1500}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> colors = saverandom(c.name, c.width, c.height);
    const std::string file = contents(c.name);
    ASSERT_GT(file.size(), 33u);
    EXPECT_EQ(file.substr(1, 3), "PNG");
    EXPECT_EQ(file[24], 4) << "bit depth";
    EXPECT_EQ(file[25], 3) << "indexed";
    Canvas loaded(0, 0, 20, 20, 3, 3);
    ASSERT_EQ(loaded.loadbitmap(c.name), LOAD_DONE);
    EXPECT_EQ(picture(loaded), colors) << c.name;
    for (const std::string& rgb : {havepil() ? pilrgb(c.name) : std::string(),
                                   fs::exists(CONVERT) ? imagemagickrgb(c.name) : std::string()}) {
      if (rgb.empty()) continue;
      ASSERT_EQ(rgb.size(), colors.size() * 3) << c.name;
      int wrong = 0;
      for (size_t i = 0; i < colors.size(); i++) wrong += rgbat(rgb, i) != displayrgb(colors[i]);
      EXPECT_EQ(wrong, 0) << c.name;
    }
  }
}

}  // namespace
