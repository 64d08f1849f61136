/*
 * Pulls blocks from a BmpEncoder until next() returns false, joins their bytes and compares them
 * with a file image built by encodebmprow alone. A second test destroys an encoder that still has
 * rows to give.
 */
#include "bmp/bmp_encoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bmp/bmp_format.h"
#include "bmp/bmp_rows.h"

// The blocks of file rows against the rows encoded one by one, bottom row
// first, for pictures of one block and of several, encoded on threads.

namespace {

// A picture whose rows differ, some of them holding bytes beyond the colours.
std::vector<uint8_t> picture(uint32_t width, uint32_t height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
  for (size_t k = 0; k < pixels.size(); k++) {
    const size_t y = k / width;
    // Rows 5, 102, 199 and so on take bytes up to 255, the others stay within 0 to 15; even the
    // 7-row picture has one such row.
    pixels[k] = static_cast<uint8_t>(y % 97 == 5 ? (k * 13 + y) % 256 : (k * 7 + y) % 16);
  }
  return pixels;
}

std::vector<uint8_t> rowbyrow(const std::vector<uint8_t>& pixels, uint32_t width, uint32_t height) {
  const uint32_t rowlength = bmprowlength(width);
  std::vector<uint8_t> file(static_cast<size_t>(rowlength) * height);
  for (uint32_t r = 0; r < height; r++) {
    // File row r is picture row height - 1 - r: with 7 rows, file row 0 comes from picture row 6.
    encodebmprow(pixels.data() + static_cast<size_t>(height - 1 - r) * width, width,
                 file.data() + static_cast<size_t>(r) * rowlength, rowlength);
  }
  return file;
}

}  // namespace

TEST(BmpEncoderTest, BlocksHoldTheRowsBottomFirstInWholeRows) {
  const struct {
    uint32_t width, height;
  } cases[] = {{13, 7}, {3001, 2000}, {65535, 300}, {2000, 4099}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const std::vector<uint8_t> pixels = picture(c.width, c.height);
    BmpEncoder encoder(pixels.data(), c.width, c.height);
    ASSERT_TRUE(encoder.ready());
    std::vector<uint8_t> file;
    uint32_t rows = 0;
    for (BmpEncoder::Block block; encoder.next(block);) {
      ASSERT_GT(block.rows, 0u);
      EXPECT_EQ(block.length, static_cast<size_t>(block.rows) * bmprowlength(c.width));
      // The bytes are copied before next() is called again, so the test does not need an earlier
      // block to stay valid.
      file.insert(file.end(), block.bytes, block.bytes + block.length);
      rows += block.rows;
    }
    EXPECT_EQ(rows, c.height);
    EXPECT_TRUE(file == rowbyrow(pixels, c.width, c.height));
  }
}

TEST(BmpEncoderTest, AnEncoderLeftAfterItsFirstBlockStopsItsThreads) {
  const std::vector<uint8_t> pixels = picture(4000, 4000);
  BmpEncoder encoder(pixels.data(), 4000, 4000);
  BmpEncoder::Block block;
  ASSERT_TRUE(encoder.next(block));
  // Fewer than 4000 rows means work remains when the encoder is destroyed, which happens before
  // the pixels it was given go.
  EXPECT_LT(block.rows, 4000u);
}
