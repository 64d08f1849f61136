#include "bmp/bmp_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bmp/bmp_format.h"

// Whole 4-bit file rows against the rule for one pixel at a time, over the
// widths around the sixteen-pixel steps of the row loops and every byte a
// store may hold.

namespace {

// The file row of `pixels` one pixel at a time: bmpcolor of each, cut to four
// bits, the even column high, zero bytes after.
std::vector<uint8_t> plainrow(const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> row(bmprowlength(static_cast<uint32_t>(pixels.size())), 0);
  for (size_t k = 0; k < pixels.size(); k++) {
    const int index = bmpcolor(pixels[k]) & 15;
    row[k / 2] |= static_cast<uint8_t>(k % 2 == 0 ? index << 4 : index);
  }
  return row;
}

std::vector<uint8_t> encoded(const std::vector<uint8_t>& pixels) {
  const uint32_t width = static_cast<uint32_t>(pixels.size());
  std::vector<uint8_t> row(bmprowlength(width), 0xAA);
  encodebmprow(pixels.data(), width, row.data(), static_cast<uint32_t>(row.size()));
  return row;
}

}  // namespace

TEST(BmpRowsTest, EncodingMatchesThePixelRuleForEveryByte) {
  std::vector<uint8_t> pixels(256);
  for (int value = 0; value < 256; value++) pixels[value] = static_cast<uint8_t>(value);
  EXPECT_EQ(encoded(pixels), plainrow(pixels));
  // Every byte in the odd columns as well.
  pixels.insert(pixels.begin(), 3);
  pixels.pop_back();
  EXPECT_EQ(encoded(pixels), plainrow(pixels));
}

TEST(BmpRowsTest, EncodingOfEveryWidthPadsWithZeros) {
  for (uint32_t width = 0; width <= 70; width++) {
    SCOPED_TRACE(width);
    std::vector<uint8_t> pixels(width);
    for (uint32_t k = 0; k < width; k++) pixels[k] = static_cast<uint8_t>((k * 7 + width) % 19);
    EXPECT_EQ(encoded(pixels), plainrow(pixels));
  }
}

TEST(BmpRowsTest, RedBesideYellowIsTheByte1B) {
  EXPECT_EQ(encoded({4, 14}), (std::vector<uint8_t>{0x1B, 0, 0, 0}));
}

TEST(BmpRowsTest, DecodingGivesBothPixelsOfEachByteThroughThePalette) {
  uint8_t palette[16];
  for (int i = 0; i < 16; i++) palette[i] = static_cast<uint8_t>((i * 5 + 3) % 16);
  const BmpPairs pairs(palette);
  std::vector<uint8_t> row(40);
  for (size_t j = 0; j < row.size(); j++) row[j] = static_cast<uint8_t>(j * 37 + 11);
  for (uint32_t count = 0; count <= 2 * row.size(); count++) {
    SCOPED_TRACE(count);
    std::vector<uint8_t> decoded(count + 1, 99);
    pairs.decode(row.data(), count, decoded.data());
    for (uint32_t x = 0; x < count; x++) {
      const int index = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15;
      ASSERT_EQ(decoded[x], palette[index]) << x;
    }
    EXPECT_EQ(decoded[count], 99) << "written beyond the count";
  }
}
