// Which names a save takes: never a swap file's, a directory whose name has a
// star, a pattern relative to the directory on show, names as long as the
// file system allows and with spaces, and a name it refuses reported.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apptest.h"
#include "dialogs/filechooser.h"
#include "platform/keyboard.h"

namespace {

namespace fs = std::filesystem;

// An entry row of the file chooser where the commands open it.
constexpr int ROWX = 210;
int rowy(int n) {
  return 139 + 14 * n;
}

// The bytes of an earlier picture the user had.
std::string earlier(const std::string& path) {
  AppTest::writepicture(path, 5, 3, [](int x, int y) { return (x * y) % 16; });
  return contents(path);
}

std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// What a save of the new 400 x 400 white picture writes.
constexpr size_t SAVED = 80118;

class SaveNames : public AppTest {
 protected:
  // Empties the field, which starts as the directory followed by "/*.*".
  HeadlessBackend& clearfield(const std::string& curdir) {
    for (size_t i = 0; i < curdir.size() + 4; ++i) backend.key(KEY_BACKSPACE);
    return backend;
  }
  void refused() {
    settle().check([] {
      EXPECT_TRUE(statusis("!!ERROR - FILE NOT SAVED!!"));
      EXPECT_TRUE(boxshows(240, 200, "!!FILE NOT SAVED!!"));
    });
    backend.key(KEY_ENTER);
  }
};

// A swap file's name is never a picture's, directly or through a link, for
// SAVE AS and for SAVE; nothing is written under it. (Another copy's files lie
// in "other", so that this copy's own never come into play.)
TEST_F(SaveNames, SwapFileNamesAreRefused) {
  fs::create_directory("other");
  const std::string others = earlier("other/Pixra05.swp");
  const std::string opened = earlier("other/Pixra08.swp");
  fs::create_symlink("Pixra07.swp", "other/dangling.bmp");
  fs::create_symlink("Pixra08.swp", "other/old.bmp");
  const std::vector<std::string> before = entries("other");
  for (const char* name :
       {"other/Pixra42.swp", "other/Pixra05.swp", "other/PIXRA00.SWP", "other/dangling.bmp"}) {
    saveas(name);
    refused();
  }
  open("other/old.bmp");
  save();
  refused();
  settle().check([&] {
    EXPECT_EQ(entries("other"), before);
    EXPECT_EQ(contents("other/Pixra05.swp"), others);
    EXPECT_EQ(contents("other/Pixra08.swp"), opened);
    EXPECT_TRUE(fs::is_symlink("other/dangling.bmp"));
    EXPECT_FALSE(fs::exists("other/Pixra07.swp"));
  });
  quit();
  run();
}

// Inside "star*dir", clicking x.bmp saves there, never over the parent's.
TEST_F(SaveNames, ADirectoryWithAStarInItsNameTakesTheSave) {
  fs::create_directory("star*dir");
  const std::string outer = earlier("x.bmp");
  earlier("star*dir/x.bmp");
  item(FILEKEY, 4).click(ROWX, rowy(0)).click(ROWX, rowy(0));
  settle().check([&] {
    EXPECT_EQ(contents("star*dir/x.bmp").size(), SAVED);
    EXPECT_EQ(contents("x.bmp"), outer);
    EXPECT_TRUE(nameboxshows(CURDIR + "/x.bmp"));
  });
  quit();
  run();
}

// A pattern typed without '/' lists the directory on show; the file clicked
// there is saved there, and the next dialog opens there and works.
TEST_F(SaveNames, APatternWithoutASlashStaysInTheDirectoryOnShow) {
  fs::create_directory("SUB");
  earlier("SUB/a.bmp");
  earlier("SUB/b.txt");
  earlier("c.bmp");
  item(FILEKEY, 4).click(ROWX, rowy(1));
  clearfield(dir.path() + "/SUB").type("*.bmp").key(KEY_ENTER);
  backend.click(ROWX, rowy(0));
  settle().check([] {
    EXPECT_EQ(contents("SUB/a.bmp").size(), SAVED);
    EXPECT_EQ(contents("c.bmp").size(), 118u + 4 * 3);
  });
  command(FILEKEY, 'o');
  backend.click(ROWX, rowy(0));
  settle().check([&] { EXPECT_TRUE(nameboxshows(dir.path() + "/SUB/a.bmp")); });
  quit();
  run();
}

// A name the file system refuses is reported, never cut to one the user did
// not type; a name with spaces is saved as typed.
TEST_F(SaveNames, NamesAreSavedWholeOrReported) {
  const std::string toolong = std::string(300, 'n') + ".bmp";
  saveas(toolong);
  refused();
  saveas("my picture.bmp").check([] {
    EXPECT_EQ(contents("my picture.bmp").size(), SAVED);
    std::vector<std::string> pictures;
    for (const std::string& name : entries(".")) {
      if (name.rfind("Pixra", 0) != 0) pictures.push_back(name);
    }
    EXPECT_EQ(pictures, std::vector<std::string>{"my picture.bmp"});
  });
  quit();
  run();
}

}  // namespace
