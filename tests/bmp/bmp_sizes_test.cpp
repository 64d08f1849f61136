#include <memory>
#include <string>

#include "bmp/bmp_decode.h"
#include "bmp/bmp_reader.h"
#include "canvas/bmptest.h"
#include "store/buffer.h"
#include "support/roomlimit.h"

// The reader takes every size a store takes, and a picture whose store or
// reading blocks find no room is refused rather than shown half read.

namespace {

TEST_F(BmpTest, EverySizeAStoreTakesIsRead) {
  const struct {
    const char* name;
    BmpFields fields;
  } sizes[] = {
      {"65,535 x 65,535", {.width = 65535, .height = 65535}},
      {"65,535 x 65,535 top-down", {.width = 65535, .height = -65535}},
      {"one pixel more than 2^28", {.width = 16385, .height = 16384}},
      {"65,535 x 65,535 at 32 bits", {.width = 65535, .height = 65535, .bits = 32}},
  };
  for (const auto& c : sizes) {
    writefile("size.bmp", makebmp(c.fields));
    BmpFile file;
    ASSERT_TRUE(file.open("size.bmp")) << c.name;
    BmpInfo info;
    ASSERT_TRUE(readbmpinfo(file, info)) << c.name;
    EXPECT_EQ(info.width, static_cast<uint32_t>(c.fields.width)) << c.name;
    EXPECT_EQ(info.height, static_cast<uint32_t>(std::abs(c.fields.height))) << c.name;
  }
}

// A store of 65,535 x 65,535 with room for neither a swap file nor memory.
TEST_F(BmpTest, APictureWithoutRoomForItsStoreIsRefused) {
  writefile("huge.bmp", makebmp({.width = 65535, .height = 65535}));
  Canvas canvas(0, 0, 20, 20, 30, 20);
  for (size_t i = 0; i < 600; i++) canvas.buffer()->set(i, static_cast<char>(i % 16));
  canvas.xbegin = 4;
  const std::vector<uint8_t> before = picture(canvas);
  {
    RoomLimit limit(0);
    EXPECT_EQ(canvas.loadbitmap("huge.bmp"), LOAD_NOROOM);
  }
  EXPECT_EQ(canvas.width(), 30u);
  EXPECT_EQ(canvas.xbegin, 4u);
  EXPECT_EQ(picture(canvas), before);
  EXPECT_EQ(swapfiles().size(), 1u);
}

// The blocks that rows and run-length codes are read through are the last
// memory a load needs; without it the file is refused, not left white.
TEST_F(BmpTest, APictureWithoutRoomToReadItIsRefused) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer does not let an allocation fail";
#endif
  const struct {
    const char* name;
    BmpFields fields;
  } files[] = {
      {"plain rows", {.width = 8, .height = 2, .pixels = std::string(8, '\x12')}},
      {"run-length codes",
       {.width = 8,
        .height = 2,
        .bits = 8,
        .compression = 1,
        .colorsused = 16,
        .pixels = std::string("\x08\x01", 2)}},
  };
  for (const auto& c : files) {
    writefile("small.bmp", makebmp(c.fields));
    BmpFile file;
    ASSERT_TRUE(file.open("small.bmp"));
    BmpInfo info;
    ASSERT_TRUE(readbmpinfo(file, info));
    std::unique_ptr<Buffer> read;
    {
      // Room for the small store in memory, none for a block.
      RoomLimit limit(64 * 1024, false);
      read = decodebmp(file, info, [](uint32_t, uint32_t) {});
    }
    EXPECT_EQ(read, nullptr) << c.name;
  }
}

}  // namespace
