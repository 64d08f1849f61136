/*
 * Creates stores through the form of Buffer::create that takes a fill callback, and checks which
 * rows the callback is asked for and where the bytes end up. The same pixel formula feeds the
 * callback and builds the expected picture, so misplaced rows show as differences. Besides a store
 * of several pieces, the tests cover one without pixels and one refused for want of room.
 */
#include "store/storefill.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "store/buffer.h"
#include "store/diskbuffer.h"
#include "support/roomlimit.h"
#include "support/storetest.h"
#include "support/testfiles.h"
#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace {

class StoreFillTest : public StoreTest {};

// 251 is prime, so a shift by one column or one row changes the value everywhere: (0, 0) gives 0,
// (1, 0) gives 7, (0, 1) gives 13.
uint8_t pixelat(uint32_t x, uint32_t y) {
  return static_cast<uint8_t>((x * 7 + y * 13) % 251);
}

// Every name taken by a directory: the next store keeps its bytes in memory.
void takeeveryname() {
  for (int i = 0; i < 100; i++) {
    char name[16];
    snprintf(name, sizeof name, "Pixra%02d.swp", i);
    fs::create_directory(name);
  }
}

// A store of several pieces, the last one shorter, is asked for each row
// once, top to bottom in pieces of whole rows, in a swap file and in memory.
TEST_F(StoreFillTest, RowsAreAskedOnceInOrderAndKeptInTheFileOrInMemory) {
  for (const bool inmemory : {false, true}) {
    SCOPED_TRACE(inmemory ? "in memory" : "in a swap file");
    // The swap file pass has to come first, since these directories stay and leave no name free
    // afterwards.
    if (inmemory) takeeveryname();
    const uint32_t w = 3000;
    const uint32_t h = 800;
    uint32_t next = 0;
    uint32_t pieces = 0;
    std::unique_ptr<Buffer> store(
        Buffer::create(w, h, [&](uint32_t first, uint32_t count, uint8_t* to) {
          // `next` is one past the last row delivered, so a gap, a repeat or a step back fails
          // here.
          EXPECT_EQ(first, next);
          next = first + count;
          pieces++;
          for (uint32_t y = first; y < first + count; y++) {
            for (uint32_t x = 0; x < w; x++) *to++ = pixelat(x, y);
          }
        }));
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(next, h);
    EXPECT_GT(pieces, 2u);
    EXPECT_EQ(store->diskbuffer->diskbuf[0] == 0, inmemory);
    std::vector<uint8_t> expected(static_cast<size_t>(w) * h);
    for (uint32_t y = 0; y < h; y++) {
      for (uint32_t x = 0; x < w; x++) expected[static_cast<size_t>(y) * w + x] = pixelat(x, y);
    }
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), store->data()));
    if (!inmemory) {
      EXPECT_TRUE(contents("Pixra00.swp") == std::string(expected.begin(), expected.end()));
    }
  }
}

TEST_F(StoreFillTest, AnEmptyStoreAsksForNothing) {
  for (const auto& [w, h] : {std::pair{0, 5}, std::pair{5, 0}}) {
    bool asked = false;
    std::unique_ptr<Buffer> store(
        Buffer::create(w, h, [&](uint32_t, uint32_t, uint8_t*) { asked = true; }));
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(asked);
  }
}

TEST_F(StoreFillTest, AStoreThatFitsNowhereIsRefusedAndLeavesNoFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer does not let an allocation fail";
#endif
  std::unique_ptr<Buffer> store;
  {
    // The store needs 16,000,000 bytes, far above the margin of 1,048,576. The limits end with
    // this block, before the checks below need room themselves.
    RoomLimit limit(1 << 20);
    store = Buffer::create(4000, 4000, [](uint32_t, uint32_t count, uint8_t* to) {
      std::fill_n(to, static_cast<size_t>(count) * 4000, 3);
    });
  }
  EXPECT_EQ(store, nullptr);
  EXPECT_TRUE(swapfiles().empty());
}

}  // namespace
