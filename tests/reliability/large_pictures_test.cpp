// A picture beyond 2^28 pixels, as STRETCH makes it and SAVE writes it, is
// opened again whole.

#include <filesystem>
#include <fstream>

#include "app/apptest.h"
#include "dialogs/filechooser.h"
#include "platform/keyboard.h"

namespace {

using LargePictures = AppTest;

TEST_F(LargePictures, AStretchedPictureSavedIsOpenedAgain) {
  // 8,193 x 8,192 with only its bottom row in the file: the rest is white.
  writepicture("half.bmp", 8193, 1, [](int x, int) { return x % 16; });
  std::fstream("half.bmp", std::ios::in | std::ios::out | std::ios::binary)
      .seekp(22)
      .write("\x00\x20\0\0", 4);
  open("half.bmp");
  item(EDITKEY, 3);  // STRETCH, to 16,386 x 16,384: 2^28 pixels and 32,768 more
  saveas("big.bmp").check(
      [] { EXPECT_EQ(std::filesystem::file_size("big.bmp"), 118u + 8196u * 16384u); });
  open("big.bmp").check([] {
    EXPECT_TRUE(statusis("READY"));
    EXPECT_TRUE(nameboxshows(CURDIR + "/big.bmp"));
  });
  backend.key(HELPKEY).idle(10).key('i');
  settle().check(
      [] { EXPECT_TRUE(boxshows(100, 100, "Main Image (16386*16384*16) Selection(None)")); });
  backend.key(KEY_ENTER);
  quit();
  run();
}

}  // namespace
