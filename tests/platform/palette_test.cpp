/*
 * Colour indexes 0 to 15 are remapped through a ColorMap, while bytes from 16 up are markers that
 * pass through unchanged. Sets of indexes are 16-bit masks with bit v for value v, which
 * presentvalues builds and invertible reads.
 */
#include "platform/palette.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each value of a table of bytes mapped, at every offset and length around
// the sixteen bytes the wide loop takes at once, markers included.
TEST(ColorMapTest, MapsEveryValueBelowSixteenAndKeepsTheOthers) {
  ColorMap map;
  // No value maps to itself (0 goes to 3, 1 to 10), so a byte the mapping skips is noticed.
  for (int v = 0; v < 16; v++) map[v] = static_cast<uint8_t>((v * 7 + 3) % 16);
  for (size_t length : {0u, 1u, 15u, 16u, 17u, 33u, 256u, 1000u}) {
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; i++) bytes[i] = static_cast<uint8_t>(i * 13);
    std::vector<uint8_t> want = bytes;
    for (uint8_t& b : want) {
      if (b < 16) b = map[b];
    }
    mapvalues(bytes.data(), length, map);
    EXPECT_EQ(bytes, want) << length;
  }
}

TEST(ColorMapTest, PresentValuesLeaveMarkersOut) {
  struct Case {
    std::vector<uint8_t> bytes;
    uint16_t present;
  };
  std::vector<uint8_t> many(100, 16);
  many[77] = 9;
  many[3] = 0;
  const Case cases[] = {
      {{}, 0},
      {{5}, 1 << 5},
      {{16, 17, 255, 128}, 0},
      {many, 1 << 9 | 1},
      {std::vector<uint8_t>(40, 15), 1 << 15},
  };
  for (const Case& c : cases) EXPECT_EQ(presentvalues(c.bytes.data(), c.bytes.size()), c.present);
}

TEST(ColorMapTest, NearestKeepsItsOwnPlaceOnATie) {
  Palette twice = VGA_PALETTE;
  twice[3] = twice[12];
  EXPECT_EQ(nearestcolor(VGA_PALETTE[12], twice), 3);
  EXPECT_EQ(nearestcolor(VGA_PALETTE[12], twice, 12), 12);
  EXPECT_EQ(nearestcolor(0x0000A0, VGA_PALETTE), 1);
  EXPECT_EQ(nearestmap(VGA_PALETTE, VGA_PALETTE), identitymap());
  // Only the colour counts: entry 3 of twice holds colour 12, so it maps to 12 and not to its own
  // place.
  EXPECT_EQ(nearestmap(twice, VGA_PALETTE)[3], 12);
}

TEST(ColorMapTest, InvertibleOnlyWhereNoTwoPresentValuesMeet) {
  ColorMap map = identitymap();
  map[2] = 5;  // 2 and 5 meet at 5
  ColorMap back;
  EXPECT_FALSE(invertible(map, 1 << 2 | 1 << 5, back));
  // Value 5 is absent from this mask, so 5 can only have come from 2 and the map can be turned
  // back.
  ASSERT_TRUE(invertible(map, 1 << 2 | 1 << 7, back));
  EXPECT_EQ(back[5], 2);
  EXPECT_EQ(back[7], 7);
}

}  // namespace
