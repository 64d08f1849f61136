// Pictures at the edges of what the program holds, through the whole
// program: 65,535 x 1, 1 x 65,535 and 0 x 0 files, STRETCH refused where it
// would pass the largest side, and the picture resized to 1 x 1 and back.

#include <filesystem>
#include <string>

#include "app/apptest.h"

namespace fs = std::filesystem;

namespace {

std::string infotext(uint32_t w, uint32_t h) {
  return "Main Image (" + std::to_string(w) + "*" + std::to_string(h) + "*16) Selection(None)";
}

class OddPictures : public AppTest {
 protected:
  // IMG INFO names the picture's size; its box is closed again.
  void expectsize(uint32_t w, uint32_t h) {
    item(HELPKEY, 1);
    const std::string text = infotext(w, h);
    backend.check([text] { EXPECT_TRUE(boxshows(100, 100, text.c_str())) << text; });
    backend.key(13).idle(10);
  }
};

TEST_F(OddPictures, AWidePictureScrollsToItsLastColumnAndIsTooWideToStretch) {
  // Columns of colours 1-14 and a white last column; only the pencil draws
  // black.
  writepicture("wide.bmp", 65535, 1, [](int x, int) { return x == 65534 ? 15 : 1 + x % 14; });
  open("wide.bmp");
  expectsize(65535, 1);
  // The thumb dragged to the right end brings the last column into the view.
  backend.move(64, 452).press().idle(10).move(606, 452).release().idle(10);
  backend.check([] { EXPECT_GT(count(52, 23, 621, 23, 15), 0) << "the last column is shown"; });
  choosetool(TOOL_PENCIL).idle(10);
  backend.click(200, 23).idle(10);
  item(EDITKEY, 3);
  backend.check([] { EXPECT_TRUE(boxshows(240, 200, "!!IMAGE TOO LARGE!!")); });
  backend.key(13).idle(10);
  expectsize(65535, 1);
  save();
  backend.check([] {
    const std::string saved = contents("wide.bmp");
    ASSERT_EQ(saved.size(), 118u + 32768u);
    EXPECT_EQ(savedpixel(saved, 65534, 0), 15);
    int black = 0;
    for (uint32_t x = 0; x < 65535; ++x) {
      if (savedpixel(saved, x, 0) != 0) continue;
      ++black;
      EXPECT_GE(x, 65535u - 570u) << "the dot is in the last view's width";
    }
    EXPECT_EQ(black, 1);
  });
  // SHRINK halves it to no rows at all; the picture still shows and saves.
  item(EDITKEY, 4);
  expectsize(32767, 0);
  save();
  backend.check([] { EXPECT_EQ(contents("wide.bmp").size(), 118u); });
  quit();
  run();
}

TEST_F(OddPictures, ATallPictureFlipsAndSavesWhole) {
  writepicture("tall.bmp", 1, 65535, [](int, int y) { return y % 16; });
  open("tall.bmp");
  expectsize(1, 65535);
  backend.check([] { EXPECT_EQ(getpixel(52, 23 + 5), 5); });
  backend.move(630, 35).press().idle(10).move(630, 440).release().idle(10);
  item(IMAGEKEY, 3);
  save();
  backend.check([] {
    const std::string saved = contents("tall.bmp");
    ASSERT_EQ(saved.size(), 118u + 4u * 65535u);
    for (const uint32_t y : {0u, 1u, 17u, 65534u}) {
      EXPECT_EQ(savedpixel(saved, 0, y), static_cast<int>((65534 - y) % 16)) << y;
    }
  });
  quit();
  run();
}

// Every command and a press of every tool on a picture without pixels.
TEST_F(OddPictures, AnEmptyPictureTakesEveryCommandAndTool) {
  writepicture("empty.bmp", 0, 0, [](int, int) { return 0; });
  open("empty.bmp");
  expectsize(0, 0);
  for (int n = 1; n <= 4; ++n) item(EDITKEY, n);
  for (int n = 1; n <= 4; ++n) item(IMAGEKEY, n);
  for (int tool = 0; tool < TOOL_COUNT; ++tool) {
    choosetool(tool).idle(10);
    backend.move(60, 30).press().move(200, 200).release().idle(10).key(27).idle(10);
  }
  expectsize(0, 0);
  save();
  backend.check([] { EXPECT_EQ(contents("empty.bmp").size(), 118u); });
  quit();
  run();
}

// The handle dragged to the first pixel leaves a 1 x 1 picture of it; dragged
// back, the picture is 400 x 400 again with that pixel and white elsewhere.
TEST_F(OddPictures, ResizedToOneByOneAndBack) {
  choosetool(TOOL_PENCIL).idle(10);
  backend.click(52, 23).click(100, 100).idle(10);
  backend.move(452, 423).idle(10).press().idle(10).move(200, 200).move(53, 24).release().idle(10);
  // The pointer leaves the new handle, whose frame holds the loop while it rests there.
  backend.move(300, 300).idle(10);
  expectsize(1, 1);
  backend.move(53, 24).idle(10).press().idle(10).move(200, 200).move(452, 423).release().idle(10);
  backend.move(300, 300).idle(10);
  expectsize(400, 400);
  save();
  backend.check([] {
    const std::string saved = contents("noname.bmp");
    ASSERT_EQ(saved.size(), 80118u);
    EXPECT_EQ(savedpixel(saved, 0, 0), 0);
    EXPECT_EQ(savedpixel(saved, 48, 77), 15) << "the dot beyond 1 x 1 is gone";
  });
  quit();
  run();
}

}  // namespace
