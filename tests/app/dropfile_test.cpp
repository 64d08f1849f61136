// A file dropped on the window opens as OPEN opens a chosen one, with OPEN's
// messages for a file it cannot take.

#include <filesystem>
#include <string>

#include "apptest.h"
#include "dialogs/filechooser.h"

namespace {

namespace fs = std::filesystem;

class DropFile : public AppTest {};

TEST_F(DropFile, ADroppedFileOpensOrIsReportedAsOpenWouldReportIt) {
  writepicture("red.bmp", 30, 20, [](int, int) { return 4; });
  writefile("junk.bmp", "no picture here");
  const struct {
    const char* name;
    const char* status;
    const char* box;
  } refused[] = {
      {"junk.bmp", "!!ERROR - FILE TYPE NOT SUPPORTED!!", "!!UNKNOWN FORMAT!!"},
      {"notes.txt", "!!ERROR - FILE TYPE NOT SUPPORTED!!", "!!UNKNOWN FORMAT!!"},
      {"gone.bmp", "!!ERROR - FILE NOT FOUND!!", "!!FILE NOT FOUND!!"},
  };
  for (const auto& r : refused) {
    backend.drop(dir.path() + "/" + r.name);
    settle().check([&r] {
      EXPECT_TRUE(statusis(r.status)) << r.name;
      EXPECT_TRUE(boxshows(240, 200, r.box)) << r.name;
    });
    backend.key(KEY_ENTER);
    settle().check([&r] {
      EXPECT_TRUE(nameboxshows("noname.bmp")) << r.name;
      EXPECT_EQ(getpixel(200, 300), 15) << "the new picture stays";
    });
  }
  const std::string red = dir.path() + "/red.bmp";
  backend.drop(red);
  settle().check([&red] {
    EXPECT_TRUE(statusis("READY"));
    EXPECT_TRUE(nameboxshows(red));
    EXPECT_EQ(getpixel(52, 23), 4);
    EXPECT_EQ(getpixel(81, 42), 4);
    EXPECT_EQ(getpixel(82, 42), 0);
  });
  quit();
  run();
}

// The chooser starts in the dropped picture's directory afterwards, as it
// does after a picture named on the command line.
TEST_F(DropFile, TheChooserStartsInTheDroppedPicturesDirectory) {
  fs::create_directory("pictures");
  writepicture("pictures/a.bmp", 10, 10, [](int, int) { return 2; });
  backend.drop(dir.path() + "/pictures/a.bmp");
  settle().check([this] { EXPECT_EQ(CURDIR, dir.path() + "/pictures"); });
  quit();
  run();
}

}  // namespace
