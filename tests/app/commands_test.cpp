#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/menus.h"
#include "app/texts.h"
#include "apptest.h"
#include "dialogs/filechooser.h"

namespace {

namespace fs = std::filesystem;

class CommandsTest : public AppTest {
 protected:
  HeadlessBackend& cancelopen() { return command(FILEKEY, 'o').key(27); }
};

// The path the chooser gives for `name` in the directory it starts in.
std::string chosen(const std::string& name) {
  return CURDIR + "/" + name;
}

TEST_F(CommandsTest, OpenLoadsOnlyReadableBmpFilesAndReportsTheRest) {
  writepicture("WIDE.BMP", 700, 300, [](int x, int) { return x < 350 ? 4 : 1; });
  writepicture("pic.bmpx", 10, 10, [](int, int) { return 4; });
  writepicture("bmp", 10, 10, [](int, int) { return 4; });
  std::ofstream("junk.bmp") << "no picture here";
  // A pipe, a device and a directory exist: they are refused, not missing.
  ASSERT_EQ(mkfifo("pipe.bmp", 0644), 0);
  ASSERT_EQ(symlink("/dev/null", "device.bmp"), 0);
  std::filesystem::create_directory("folder.bmp");
  const struct {
    const char* name;
    const char* status;
    const char* box;
  } refused[] = {
      {"pic.bmpx", "!!ERROR - FILE TYPE NOT SUPPORTED!!", "!!UNKNOWN FORMAT!!"},
      {"bmp", "!!ERROR - FILE TYPE NOT SUPPORTED!!", "!!UNKNOWN FORMAT!!"},
      {"junk.bmp", "!!ERROR - FILE TYPE NOT SUPPORTED!!", "!!UNKNOWN FORMAT!!"},
      {"pipe.bmp", "!!ERROR - FILE TYPE NOT SUPPORTED!!", "!!UNKNOWN FORMAT!!"},
      {"device.bmp", "!!ERROR - FILE TYPE NOT SUPPORTED!!", "!!UNKNOWN FORMAT!!"},
      {"folder.bmp", "!!ERROR - FILE TYPE NOT SUPPORTED!!", "!!UNKNOWN FORMAT!!"},
      {"gone.bmp", "!!ERROR - FILE NOT FOUND!!", "!!FILE NOT FOUND!!"},
  };
  for (const auto& r : refused) {
    open(r.name);
    settle().check([&r] {
      EXPECT_TRUE(statusis(r.status)) << r.name;
      EXPECT_TRUE(boxshows(240, 200, r.box)) << r.name;
    });
    backend.key(13);
    settle().check([&r] {
      EXPECT_TRUE(statusis("READY")) << r.name;
      EXPECT_TRUE(nameboxshows("noname.bmp")) << r.name;
      EXPECT_EQ(getpixel(200, 300), 15) << r.name;
      EXPECT_EQ(getpixel(452, 423), 14) << "the 400 x 400 picture stays";
    });
  }
  open("WIDE.BMP");
  settle().check([] {
    EXPECT_TRUE(statusis("READY"));
    EXPECT_TRUE(nameboxshows(chosen("WIDE.BMP")));
    EXPECT_EQ(getpixel(52, 23), 4);
    EXPECT_EQ(getpixel(401, 322), 4);
    EXPECT_EQ(getpixel(402, 322), 1);
    EXPECT_EQ(getpixel(402, 323), 0);
    // The horizontal bar is made for the new width: a thumb of 1100 - 700
    // pixels at the start of the track.
    EXPECT_TRUE(shows(62, 445, 461, 460, [] { drawbutton(62, 445, 461, 460, 0); }));
  });
  quit();
  run();
}

// OPEN takes a name ending in ".png" in any case and reads the file by what
// it holds: a PNG under a ".bmp" name opens too, a file that is no picture
// under a ".png" name is refused.
TEST_F(CommandsTest, OpenReadsPngNamesAndFilesByContent) {
  {
    Canvas picture(0, 0, 20, 20, 30, 20);
    for (int i = 0; i < 30 * 20; i++) picture.buffer()->data()[i] = i % 30 < 15 ? 4 : 1;
    ASSERT_EQ(picture.savebitmap("WIDE.PNG"), 1);
    std::filesystem::copy_file("WIDE.PNG", "png.bmp");
  }
  std::ofstream("junk.png") << "no picture here";
  open("junk.png");
  settle().check([] {
    EXPECT_TRUE(statusis("!!ERROR - FILE TYPE NOT SUPPORTED!!"));
    EXPECT_TRUE(boxshows(240, 200, "!!UNKNOWN FORMAT!!"));
  });
  backend.key(13);
  for (const char* name : {"WIDE.PNG", "png.bmp"}) {
    open(name);
    settle().check([name] {
      EXPECT_TRUE(statusis("READY")) << name;
      EXPECT_TRUE(nameboxshows(chosen(name))) << name;
      EXPECT_EQ(getpixel(52, 23), 4) << name;
      EXPECT_EQ(getpixel(66, 42), 4) << name;
      EXPECT_EQ(getpixel(67, 42), 1) << name;
      EXPECT_EQ(getpixel(82, 23), 0) << name;
    });
  }
  quit();
  run();
}

TEST_F(CommandsTest, ALongNameShowsItsEndInTheNameBoxAndLeavesTheTitleAlone) {
  const std::string name = "a_picture_with_a_name_longer_than_the_box.bmp";
  writepicture(name, 10, 10, [](int, int) { return 2; });
  open(name);
  settle().check([&name] {
    EXPECT_TRUE(nameboxshows(chosen(name)));
    EXPECT_TRUE(shows(489, 0, 639, 20, [] {
      drawtextbutton("    Pixra      ", 490, 0, 610, 19, 3);
      drawtextbutton("X", 612, 0, 639, 19, 0);
    }));
    // The box shows the last 30 characters, which end with the file's name.
    EXPECT_TRUE(shows(245, 6, 484, 13, [&name] {
      setcolor(0);
      outtextxy(245, 6, name.substr(name.size() - 30).c_str());
    }));
  });
  quit();
  run();
}

TEST_F(CommandsTest, ACancelledOpenStillRebuildsTheBarAndRedrawsTheViewAndTheName) {
  writepicture("wide.bmp", 700, 300, [](int x, int) { return x < 350 ? 4 : 1; });
  open("wide.bmp");
  // The thumb dragged right by 40 pixels, then the name changed by SAVE AS,
  // which shows it in the name box at once.
  backend.move(100, 452).press();
  settle().move(140, 452).release();
  saveas("copy.bmp");
  settle().check([] {
    EXPECT_FALSE(shows(62, 445, 461, 460, [] { drawbutton(62, 445, 461, 460, 0); }));
    EXPECT_TRUE(nameboxshows(chosen("copy.bmp")));
  });
  cancelopen();
  settle().check([] {
    EXPECT_TRUE(shows(62, 445, 461, 460, [] { drawbutton(62, 445, 461, 460, 0); }));
    EXPECT_TRUE(nameboxshows(chosen("copy.bmp")));
    EXPECT_TRUE(statusis("READY"));
    // The view is drawn again where the chooser covered it, at the scroll
    // position that the drag left: picture column 186 at the view's left.
    EXPECT_EQ(count(150, 100, 450, 350, 7), 0);
    EXPECT_EQ(getpixel(215, 200), 4);
    EXPECT_EQ(getpixel(216, 200), 1);
  });
  quit();
  run();
}

TEST_F(CommandsTest, NewOffersToSaveThenClearsAndTakesTheSavedName) {
  dot(100, 100);
  command(FILEKEY, 'n');
  choose("kept.bmp");
  settle().check([] {
    EXPECT_EQ(fs::file_size("kept.bmp"), 80118u);
    EXPECT_EQ(savedpixel(contents("kept.bmp"), 48, 77), 0);
    EXPECT_EQ(savedpixel(contents("kept.bmp"), 49, 77), 15);
    EXPECT_EQ(count(52, 23, 451, 422, 15), 400 * 400);
    EXPECT_TRUE(nameboxshows(chosen("kept.bmp"))) << "NEW shows the name saved under";
  });
  cancelopen();
  settle().check([] { EXPECT_TRUE(nameboxshows(chosen("kept.bmp"))); });
  dot(100, 100);
  command(FILEKEY, 'n').key(27);
  cancelopen();
  settle().check([] {
    EXPECT_EQ(count(52, 23, 451, 422, 15), 400 * 400);
    EXPECT_TRUE(nameboxshows("noname.bmp"));
  });
  quit();
  run();
}

TEST_F(CommandsTest, SaveAsNamesTheFileThatSaveThenWrites) {
  saveas("copy.bmp");
  settle().check([] {
    EXPECT_EQ(savedpixel(contents("copy.bmp"), 48, 77), 15);
    EXPECT_EQ(getpixel(200, 150), 15) << "the view is drawn over the chooser";
  });
  dot(100, 100);
  save();
  settle().check([] {
    EXPECT_EQ(savedpixel(contents("copy.bmp"), 48, 77), 0);
    EXPECT_FALSE(fs::exists("noname.bmp"));
  });
  // A cancelled SAVE AS keeps the name.
  item(FILEKEY, 4).key(27);
  cancelopen();
  settle().check([] { EXPECT_TRUE(nameboxshows(chosen("copy.bmp"))); });
  quit();
  run();
}

TEST_F(CommandsTest, ASaveThatFailsIsReportedAndKeepsTheNameAndThePicture) {
  // A directory in the way of "noname.bmp", and a name in a missing one.
  fs::create_directory("noname.bmp");
  dot(100, 100);
  const auto reported = [] {
    EXPECT_TRUE(statusis("!!ERROR - FILE NOT SAVED!!"));
    EXPECT_TRUE(boxshows(240, 200, "!!FILE NOT SAVED!!"));
  };
  save();
  settle().check(reported);
  backend.key(13);
  saveas("missing/copy.bmp");
  settle().check(reported);
  backend.key(13);
  command(FILEKEY, 'n');
  choose("missing/new.bmp");
  settle().check(reported);
  backend.key(13);
  cancelopen();
  settle().check([] {
    EXPECT_TRUE(nameboxshows("noname.bmp"));
    EXPECT_EQ(getpixel(100, 100), 0) << "NEW keeps a picture it could not save";
    EXPECT_EQ(count(150, 100, 450, 350, 7), 0) << "the chooser is gone";
  });
  quit();
  run();
}

TEST_F(CommandsTest, TheRightClickMenuSavesAndExitsAtOnce) {
  backend.click(300, 470, 2);
  settle().key('s');
  settle().check([] { EXPECT_EQ(fs::file_size("noname.bmp"), 80118u); });
  backend.click(300, 470, 2);
  settle().key('e');
  run();
}

TEST_F(CommandsTest, ExitFromTheFileMenuEndsTheProgram) {
  command(FILEKEY, 'e');
  run();
}

TEST_F(CommandsTest, PictureCommandsChangeThePictureAndRedrawTheView) {
  // A black dot at picture (8, 7), followed through each command by where it
  // shows on the screen.
  dot(60, 30);
  const struct {
    int item;
    int x, y, color;
    int counted, count;
  } steps[] = {
      {2, 443, 30, 0, 0, 1},             // FLIP HORIZ: picture (391, 7)
      {3, 443, 415, 0, 0, 1},            // FLIP VERT: picture (391, 392)
      {4, 443, 415, 15, 15, 1},          // INVERT COL
      {1, 443, 415, 15, 15, 400 * 400},  // CLEAR ALL
  };
  for (const auto& s : steps) {
    item(IMAGEKEY, s.item);
    settle().check([&s] {
      EXPECT_EQ(getpixel(s.x, s.y), s.color) << s.item;
      EXPECT_EQ(count(52, 23, 451, 422, s.counted), s.count) << s.item;
    });
  }
  item(EDITKEY, 3);  // STRETCH
  settle().check([] { EXPECT_EQ(count(52, 23, 621, 443, 15), 570 * 421); });
  item(HELPKEY, 1);
  settle().check(
      [] { EXPECT_TRUE(boxshows(100, 100, "Main Image (800*800*16) Selection(None)")); });
  backend.key(13);
  item(EDITKEY, 4);  // SHRINK
  settle().check([] { EXPECT_EQ(getpixel(452, 423), 14); });
  item(HELPKEY, 2);
  settle().check([] { EXPECT_TRUE(boxshows(100, 200, ABOUT_LINE)); });
  backend.key(13);
  quit();
  run();
}

TEST_F(CommandsTest, SwapAndOverlayUseTheSelection) {
  // A 30 x 20 selection from picture (8, 7), copied with the select tool.
  choosetool(TOOL_SELECT).move(60, 30).press().move(89, 49).release();
  settle();
  item(EDITKEY, 1);
  item(HELPKEY, 1);
  settle().check(
      [] { EXPECT_TRUE(boxshows(100, 100, "Main Image (30*20*16) Selection(400*400*16)")); });
  backend.key(13);
  item(EDITKEY, 1);
  // A red pixel as the whole selection, laid over the white picture in a
  // checkerboard without a full redraw.
  backend.click(10, 80);
  choosetool(TOOL_PENCIL).click(60, 30);
  choosetool(TOOL_SELECT).click(60, 30);
  settle();
  item(IMAGEKEY, 1);
  item(EDITKEY, 2);
  settle().check([] {
    EXPECT_EQ(getpixel(52, 23), 15);
    EXPECT_EQ(getpixel(53, 23), 4);
    EXPECT_EQ(getpixel(52, 24), 4);
    EXPECT_EQ(count(52, 23, 451, 422, 4), 400 * 400 / 2);
  });
  quit();
  run();
}

}  // namespace
