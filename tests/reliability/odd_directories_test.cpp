// The file chooser in odd directories, through the whole program: 5,000
// entries, names with spaces, UTF-8 and 255 bytes, a directory that cannot
// be read and symbolic links that loop. Every entry can be reached and
// chosen; nothing overflows or breaks.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/apptest.h"
#include "dialogs/filechooser.h"

namespace fs = std::filesystem;

namespace {

// The chooser at (150, 100): its ten rows 14 pixels apart, the ">" and
// UP LEVEL buttons.
constexpr int ROW_X = 200;
constexpr int ROW_Y = 138;
constexpr int ROW_STEP = 14;
constexpr int DOWN_X = 300;
constexpr int DOWN_Y = 260;
constexpr int UPLEVEL_X = 400;
constexpr int UPLEVEL_Y = 150;

uintmax_t sizeof_(const std::string& path) {
  std::error_code error;
  const uintmax_t size = fs::file_size(path, error);
  return error ? 0 : size;
}

void touch(const std::string& path) {
  std::ofstream(path) << "x";
}

// A failed expectation inside a child process stays there, so the checks of
// a run that ends the process report through its exit status.
void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "failed: %s\n", what);
  std::_Exit(2);
}

class OddDirectories : public AppTest {
 protected:
  HeadlessBackend& row(int n) { return backend.click(ROW_X, ROW_Y + ROW_STEP * n).idle(10); }
};

// The ">" button held scrolls one row a pass to the last of 5,000 entries,
// which a click then chooses.
TEST_F(OddDirectories, TheLastOfFiveThousandEntriesIsReachedAndChosen) {
  fs::create_directory("many");
  for (int i = 0; i < 5000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "many/f%04d.bmp", i);
    touch(name);
  }
  item(FILEKEY, 4);
  row(0);  // "many", a directory, is entered.
  // Each pass of the chooser polls twice.
  backend.move(DOWN_X, DOWN_Y).press().idle(12000).release().idle(10);
  row(9);
  backend.check([] {
    EXPECT_EQ(sizeof_("many/f4999.bmp"), 80118u);
    EXPECT_EQ(sizeof_("many/f4990.bmp"), 1u);
  });
  quit();
  run();
}

// The names are in a directory of their own, away from the swap files.
TEST_F(OddDirectories, NamesWithSpacesUtf8AndTwoHundredFiftyFiveBytesAreChosenWhole) {
  const std::string longname = std::string(251, 'n') + ".bmp";
  // Sorted: "a b c.bmp", the long one, "zürich ✓.bmp".
  const std::vector<std::string> names = {"a b c.bmp", longname, "z\xC3\xBCrich \xE2\x9C\x93.bmp"};
  fs::create_directory("odd");
  for (const std::string& name : names) touch("odd/" + name);
  for (int n = 0; n < 3; ++n) {
    item(FILEKEY, 4);
    if (n == 0) row(0);  // "odd" is entered; later choosers start there.
    row(n);
  }
  backend.check([&] {
    for (const std::string& name : names) EXPECT_EQ(sizeof_("odd/" + name), 80118u) << name;
    EXPECT_EQ(std::distance(fs::directory_iterator("odd"), fs::directory_iterator()), 3);
  });
  quit();
  run();
}

// A link to its own directory is entered again and again until the path is
// too long to follow, where the link shows as a file; a pair of links to
// each other leads nowhere. Nothing is lost on the way and UP LEVEL walks
// back.
TEST_F(OddDirectories, SymbolicLinkLoopsAreHarmless) {
  fs::create_directory_symlink(".", "loop");
  fs::create_symlink("b.bmp", "a.bmp");
  fs::create_symlink("a.bmp", "b.bmp");
  // OPEN of a link in a loop finds no file.
  open("a.bmp");
  backend.check([] { EXPECT_TRUE(boxshows(240, 200, "!!FILE NOT FOUND!!")); });
  backend.key(13).idle(10);
  // Entries, sorted: a.bmp, b.bmp, loop (and the swap file after them).
  backend.key(FILEKEY).idle(10).key('o').idle(10);
  for (int i = 0; i < 60; ++i) row(2);
  backend.key(27).idle(10).key(27).idle(10);
  backend.check([] {
    size_t depth = 0;
    for (size_t at = CURDIR.find("/loop"); at != std::string::npos;
         at = CURDIR.find("/loop", at + 1)) {
      ++depth;
    }
    EXPECT_GE(depth, 30u) << CURDIR;
    EXPECT_TRUE(fs::is_symlink("a.bmp"));
    EXPECT_TRUE(fs::is_symlink("loop"));
  });
  item(FILEKEY, 4);
  backend.click(UPLEVEL_X, UPLEVEL_Y).idle(10).key(27).idle(10);
  quit();
  run();
}

// A directory that cannot be read lists nothing; the chooser goes on. The
// super-user reads every directory, so the program runs as nobody.
TEST_F(OddDirectories, AnUnreadableDirectoryListsNothing) {
  fs::create_directory("locked");
  touch("locked/hidden.bmp");
  ASSERT_EQ(chmod("locked", 0), 0);
  ASSERT_EQ(chmod(".", 0777), 0);
  EXPECT_EXIT(
      {
        if (geteuid() == 0) require(setuid(65534) == 0, "runs as nobody");
        require(access("locked", R_OK) != 0, "the directory cannot be read");
        item(FILEKEY, 4);
        row(0);
        backend.check([] {
          require(CURDIR.size() > 7 && CURDIR.substr(CURDIR.size() - 7) == "/locked",
                  "the directory is entered");
          require(AppTest::count(152, 132, 270, 272, 7) > 0, "no rows are shown");
        });
        backend.click(UPLEVEL_X, UPLEVEL_Y).idle(10);
        row(0);
        backend.check([] { require(CURDIR.substr(CURDIR.size() - 7) == "/locked", "again"); });
        backend.key(27).idle(10);
        quit();
        std::exit(pixramain());
      },
      ::testing::ExitedWithCode(0), "");
  chmod("locked", 0755);
}

}  // namespace
