/*
 * Checks that a Buffer addresses its pixels row after row in one run of bytes that start as 15,
 * and that its sides are cut to 16 bits before the swap file gets its size.
 */
#include "store/buffer.h"

#include <filesystem>

#include "store/diskbuffer.h"
#include "support/storetest.h"
#include "support/testsupport.h"

namespace {

class BufferTest : public StoreTest {};

TEST_F(BufferTest, NewStoreIsWhite) {
  Buffer store(400, 400);
  EXPECT_EQ(store.DISKBUF, 1);
  EXPECT_EQ(store.get(0), 15);
  EXPECT_EQ(store.get(159999), 15);
  EXPECT_EQ(std::filesystem::file_size("Pixra00.swp"), 160000u);
}

TEST_F(BufferTest, AccessesAreLinearAcrossRows) {
  Buffer store(4, 3);
  // At width 4, index 3 ends the first row, 4 starts the second and 11 is the last of the 12
  // pixels.
  store.set(3, 1);
  store.set(4, 2);
  store.set(11, 5);
  EXPECT_EQ(store.get(3), 1);
  EXPECT_EQ(store.getnext(), 2);
  EXPECT_EQ(store.getnext(), 15);
  EXPECT_EQ(store.get(11), 5);
  EXPECT_EQ(store.data()[4], 2);
}

TEST_F(BufferTest, SidesKeepTheirLow16Bits) {
  const struct {
    unsigned long w, h;
    uint16_t width, height;
    uint32_t bytes;
  } cases[] = {
      {65536 + 3, 2, 3, 2, 6},
      {65535, 65536 + 4, 65535, 4, 65535u * 4},
      {0, 7, 0, 7, 0},
  };
  for (const auto& c : cases) {
    DiskBuffer::resetcounters();
    Buffer store(c.w, c.h);
    EXPECT_EQ(store.width, c.width);
    EXPECT_EQ(store.height, c.height);
    // The size must come from the cut sides: 65539 by 2 becomes 3 by 2, so 6 bytes.
    EXPECT_EQ(store.diskbuffer->size(), c.bytes);
  }
}

TEST_F(BufferTest, EmptyStoreHasAnEmptySwapFile) {
  Buffer store(0, 100);
  EXPECT_EQ(std::filesystem::file_size("Pixra00.swp"), 0u);
}

}  // namespace
