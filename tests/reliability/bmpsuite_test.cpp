// Every good file of the BMP Suite loads as the picture another decoder sees
// in it (Python's PIL, mapped to the nearest of the sixteen colours, kept as
// fixtures beside the suite, which a picture in colours of its own matches
// when mapped so too); every doubtful or bad one loads or is refused
// cleanly, and a refused one leaves the picture where it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "platform/headless.h"
#include "store/buffer.h"
#include "store/diskbuffer.h"
#include "support/testfiles.h"
#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace {

const fs::path SUITE = fs::path(PIXRA_TEST_DATA) / "bmp" / "bmpsuite";
const fs::path EXPECTED = fs::path(PIXRA_TEST_DATA) / "bmpsuite-expected";

std::vector<fs::path> suitefiles(const char* kind) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(SUITE / kind)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// A picture as display colours, row 0 first.
struct Picture {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;
};

// Reads an expected picture: the program's own 4-bit form, read here on its
// own so that the reader is not checked against itself.
Picture readexpected(const fs::path& path) {
  const std::string bytes = contents(path);
  Picture p;
  if (bytes.size() < 118) return p;
  p.width = getle(bytes, 18, 4);
  p.height = getle(bytes, 22, 4);
  if (bytes.size() < 118 + fourbitrow(p.width) * p.height) return Picture();
  for (uint32_t y = 0; y < p.height; y++) {
    for (uint32_t x = 0; x < p.width; x++) {
      p.pixels.push_back(static_cast<uint8_t>(Canvas::getcol(fourbitindex(bytes, x, y))));
    }
  }
  return p;
}

Picture pictureof(Canvas& canvas) {
  Picture p;
  p.width = canvas.width();
  p.height = canvas.height();
  const uint8_t* bytes = canvas.buffer()->data();
  p.pixels.assign(bytes, bytes + static_cast<size_t>(p.width) * p.height);
  return p;
}

// The same as the nearest display colours of the pixels' colours: the
// pixels themselves for a picture in the VGA colours, what a picture in
// colours of its own looks like in those.
Picture nearestof(Canvas& canvas) {
  Picture p = pictureof(canvas);
  ColorMatcher matcher;
  const std::vector<uint32_t> rgb = pixelrgb(canvas);
  for (size_t i = 0; i < rgb.size(); i++) {
    p.pixels[i] = static_cast<uint8_t>(matcher.nearest(static_cast<uint8_t>(rgb[i] >> 16),
                                                       static_cast<uint8_t>(rgb[i] >> 8),
                                                       static_cast<uint8_t>(rgb[i])));
  }
  return p;
}

class BmpSuite : public ::testing::Test {
 protected:
  void SetUp() override {
    DiskBuffer::resetcounters();
    startplatform(&backend);
  }
  HeadlessBackend backend;
  TempDir dir;
};

TEST_F(BmpSuite, EveryGoodFileLoadsAsItsExpectedPicture) {
  const std::vector<fs::path> files = suitefiles("g");
  ASSERT_EQ(files.size(), 27u);
  for (const fs::path& file : files) {
    const Picture expected = readexpected(EXPECTED / file.filename());
    ASSERT_FALSE(expected.pixels.empty()) << "no expected picture for " << file.filename();
    Canvas canvas(0, 0, 20, 20, 3, 3);
    ASSERT_EQ(canvas.loadbitmap(file.c_str()), LOAD_DONE) << file.filename();
    const Picture loaded = nearestof(canvas);
    ASSERT_EQ(loaded.width, expected.width) << file.filename();
    ASSERT_EQ(loaded.height, expected.height) << file.filename();
    size_t wrong = 0;
    size_t first = 0;
    for (size_t i = loaded.pixels.size(); i-- > 0;) {
      if (loaded.pixels[i] != expected.pixels[i]) {
        ++wrong;
        first = i;
      }
    }
    EXPECT_EQ(wrong, 0u) << file.filename() << ": first at (" << first % loaded.width << ", "
                         << first / loaded.width << ") is " << int(loaded.pixels[first])
                         << ", expected " << int(expected.pixels[first]);
  }
}

// The odd files are read as far as they go or refused; either way the
// program's state holds together. A refused file changes nothing: not the
// pixels, not the size, not the scroll position.
TEST_F(BmpSuite, EveryDoubtfulAndBadFileLoadsOrIsRefusedLeavingThePictureWhole) {
  int loaded = 0;
  int refused = 0;
  for (const char* kind : {"q", "b"}) {
    for (const fs::path& file : suitefiles(kind)) {
      Canvas canvas(0, 0, 20, 20, 37, 23);
      for (size_t i = 0; i < 37 * 23; i++)
        canvas.buffer()->data()[i] = static_cast<uint8_t>(i % 16);
      canvas.xbegin = 5;
      canvas.ybegin = 3;
      const Picture before = pictureof(canvas);
      const LoadResult result = canvas.loadbitmap(file.c_str());
      ASSERT_TRUE(result == LOAD_DONE || result == LOAD_REFUSED) << file << " gave " << result;
      if (result == LOAD_REFUSED) {
        ++refused;
        const Picture after = pictureof(canvas);
        EXPECT_EQ(after.width, 37u) << file;
        EXPECT_EQ(after.height, 23u) << file;
        EXPECT_EQ(canvas.xbegin, 5u) << file;
        EXPECT_EQ(canvas.ybegin, 3u) << file;
        EXPECT_TRUE(after.pixels == before.pixels) << file;
        continue;
      }
      ++loaded;
      EXPECT_EQ(canvas.buffer()->width, canvas.width()) << file;
      EXPECT_EQ(canvas.buffer()->height, canvas.height()) << file;
      EXPECT_EQ(canvas.xbegin, 0u) << file;
      EXPECT_EQ(canvas.ybegin, 0u) << file;
      // The suite's pictures are of 127 x 64 pixels at most, give or take
      // a damaged size field: none may grow into a store of its own making.
      EXPECT_LE(static_cast<uint64_t>(canvas.width()) * canvas.height(), 1u << 20) << file;
      const Picture p = pictureof(canvas);
      EXPECT_TRUE(std::all_of(p.pixels.begin(), p.pixels.end(), [](uint8_t c) { return c < 16; }))
          << file;
      canvas.display();
    }
  }
  EXPECT_GT(loaded, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
