#include <gtest/gtest.h>

#include <vector>

#include "bmp/bmp_format.h"
#include "bmp/bmp_rows.h"

// The decoding of 4-bit rows gives the palette's colour of every index
// whether or not the palette is the program's own, which is decoded sixteen
// bytes at a time.

namespace {

TEST(BmpPairsTest, EveryByteOfEveryCountIsDecodedThroughThePalette) {
  std::vector<uint8_t> own(16);
  for (int i = 0; i < 16; i++) own[i] = static_cast<uint8_t>(bmpcolor(i));
  std::vector<uint8_t> oneother = own;
  oneother[9] = 3;
  std::vector<uint8_t> row(300);
  for (size_t j = 0; j < row.size(); j++) row[j] = static_cast<uint8_t>(j * 101 + 7);
  for (const auto& palette : {own, oneother}) {
    SCOPED_TRACE(palette == own ? "own palette" : "another palette");
    const BmpPairs pairs(palette.data());
    for (uint32_t count = 0; count <= 2 * row.size(); count++) {
      std::vector<uint8_t> decoded(count + 1, 99);
      pairs.decode(row.data(), count, decoded.data());
      for (uint32_t x = 0; x < count; x++) {
        const int index = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 15;
        ASSERT_EQ(decoded[x], palette[index]) << "count " << count << ", pixel " << x;
      }
      ASSERT_EQ(decoded[count], 99) << "written beyond the count " << count;
    }
  }
}

}  // namespace
