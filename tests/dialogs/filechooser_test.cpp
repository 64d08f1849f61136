/*
 * Runs the file chooser from start to finish against a headless backend and real files in a
 * temporary directory. A test creates its entries, queues mouse and keyboard steps on the backend,
 * then calls run(), which opens the dialog, lets it consume the queued steps and hands back the
 * path it returned. Checks queued between the steps look at the screen while the dialog is still
 * open, mostly by painting the expected control and comparing pixels. CURDIR is shared with the
 * dialog and outlives each call, so a test that opens a second dialog either builds on the
 * directory left behind or sets it again.
 */
#include "dialogs/filechooser.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "device/mouse.h"
#include "dialogs/filepaths.h"
#include "platform/dirsearch.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "support/testsupport.h"
#include "widgets/bevel.h"

namespace fs = std::filesystem;

namespace {

// The dialog where the menu commands put it, and points inside its controls.
constexpr int L = 150;
// With these values the dialog covers (150, 100) to (450, 350); every other point is an offset
// from its edges, so moving L or T moves all of them together.
constexpr int T = 100;
constexpr int R = L + 300;
constexpr int B = T + 250;
constexpr int OKX = R - 50;
constexpr int OKY = T + 120;
constexpr int CANCELY = T + 150;
constexpr int UPLEVELY = T + 50;
constexpr int SCROLLX = R - 150;
constexpr int UPY = T + 42;
constexpr int DOWNY = T + 160;
constexpr int ROWX = L + 60;
constexpr int BLANKX = R - 150;
constexpr int BLANKY = T + 110;

// The middle of a row, seven pixels below its rowtop(): row 0 is clicked at y 139, row 9 at y 265.
int rowy(int n) {
  return T + 39 + 14 * n;
}

// The first pixel line of a row. Rows are 14 pixels apart and drawn 14 high, so row 0 takes y 132
// to 145 and row 1 starts at 146.
int rowtop(int n) {
  return T + 32 + 14 * n;
}

// The file holds exactly `size` bytes, which the info line later reports; the default makes an
// empty one. An existing file of that name is overwritten.
void makefile(const std::string& path, size_t size = 0) {
  std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

// A bevel's top-left corner is white; where nothing is drawn the body is grey.
bool drawnat(int x, int y) {
  // Only meaningful at the exact top-left corner of a control: a row or scroll button that is
  // present has its white edge there, and a missing one leaves another colour.
  return getpixel(x, y) == 15;
}

// Whether the screen inside the rectangle is what `draw` paints there.
bool looksas(int l, int t, int r, int b, const std::function<void()>& draw) {
  // The rectangle is saved, painted over and compared in the same row-by-row order, both borders
  // included. Nothing is restored afterwards: after a match the rectangle holds what it held
  // before, but after a mismatch the expected picture stays on the screen for whatever is checked
  // next.
  std::vector<uint8_t> before;
  for (int y = t; y <= b; ++y) {
    for (int x = l; x <= r; ++x) before.push_back(screen().pixels[y][x]);
  }
  // `draw` has to repaint the whole rectangle, background included; a pixel it leaves alone is
  // compared with itself and always matches.
  draw();
  size_t i = 0;
  for (int y = t; y <= b; ++y) {
    for (int x = l; x <= r; ++x) {
      if (screen().pixels[y][x] != before[i++]) return false;
    }
  }
  return true;
}

bool infoshows(const std::string& text) {
  return looksas(L + 10, B - 30, R - 10, B - 10, [&] {
    // The grey bar comes first so that remains of a longer, earlier text count as a mismatch. The
    // white text goes over the black one, one pixel right and down, so swapping the two would
    // change the overlapping pixels.
    setfillstyle(1, 7);
    bar(L + 10, B - 30, R - 10, B - 10);
    setcolor(0);
    outtextxy(L + 10, B - 30, text.c_str());
    setcolor(15);
    outtextxy(L + 11, B - 29, text.c_str());
  });
}

// Compares with the normal look, 0, so it holds only while the pointer is off the row; a hovered
// row has another face colour.
bool rowshows(int n, const std::string& label) {
  return looksas(L + 2, rowtop(n), L + 120, rowtop(n) + 13, [&] {
    drawtextbutton(label.c_str(), L + 2, rowtop(n), L + 120, rowtop(n) + 13, 0);
  });
}

// Whether the field shows the end of `text` with the caret after it.
bool fieldshows(const std::string& text) {
  return looksas(L + 10, B - 60, R - 10, B - 40, [&] {
    // The box leaves 300 - 23 = 277 pixels for text and caret. The caret takes 8 of them, so 269
    // remain, enough for 33 characters of 8 pixels.
    const std::string shown = visibletail(text, R - L - 23 - textwidth("\xDD"));
    drawinputbox(L + 10, B - 60, R - 10, B - 40);
    setcolor(0);
    outtextxy(L + 13, B - 55, shown.c_str());
    outtextxy(L + 13 + textwidth(shown.c_str()), B - 55, "\xDD");
  });
}

class FileChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startplatform(&backend);
    initmouse();
    showmouse();
    // The dialog opens on CURDIR, which an earlier test may have changed, so it is set anew here.
    // `home` keeps the starting value for building expected paths after the dialog has moved
    // CURDIR.
    CURDIR = currentdir();
    home = CURDIR;
  }

  // Everything has to be queued before this call, as it returns only once the dialog has closed.
  // Steps left over mean that the dialog closed too early, even if its result happens to be right.
  std::string run() {
    const std::string result = getfilename(L, T, "OPEN");
    EXPECT_TRUE(backend.finished()) << backend.remaining() << " steps were not used";
    return result;
  }

  // Backspaces that empty the field, or only its "*.*".
  void erase(size_t count) {
    // Three of these remove "*.*" and leave the directory and its slash; home.size() + 4 also
    // remove the directory and the slash, leaving the field empty.
    for (size_t i = 0; i < count; ++i) backend.key(8);
  }

  void clicks(int x, int y, int count) {
    for (int i = 0; i < count; ++i) backend.click(x, y);
  }

  HeadlessBackend backend;
  TempDir dir;
  std::string home;
};

TEST_F(FileChooserTest, TwentyFiveEntriesScrollFifteenRows) {
  // The leading zero keeps the names in numeric order when sorted, so row 0 is F01 and row 9 is
  // F10.
  for (int i = 1; i <= 25; ++i) makefile((i < 10 ? "F0" : "F") + std::to_string(i) + ".BMP");
  const struct {
    int downs;
    int ups;
    int row;
    // Ten rows show at once, so 25 entries scroll by at most 15. The case with 16 downs shows that
    // the extra click is ignored, and the one with 3 downs and 5 ups that the list stops at its
    // first entry.
    const char* expected;
  } cases[] = {{0, 0, 0, "F01.BMP"},  {0, 0, 9, "F10.BMP"},  {15, 0, 0, "F16.BMP"},
               {15, 0, 9, "F25.BMP"}, {16, 0, 9, "F25.BMP"}, {15, 1, 0, "F15.BMP"},
               {3, 5, 0, "F01.BMP"}};
  for (const auto& c : cases) {
    startplatform(&backend);
    initmouse();
    showmouse();
    // At the top of the list only the lower scroll button is drawn; the upper one appears once
    // there is something above.
    backend.check([] {
      EXPECT_TRUE(drawnat(R - 160, T + 150));
      EXPECT_FALSE(drawnat(R - 160, T + 32));
    });
    clicks(SCROLLX, DOWNY, c.downs);
    clicks(SCROLLX, UPY, c.ups);
    // Only the cases that end at the bottom are checked here, where the two buttons have changed
    // places: the upper one is drawn and the lower one is gone.
    if (c.downs >= 15 && c.ups == 0) {
      backend.check([] {
        EXPECT_FALSE(drawnat(R - 160, T + 150));
        EXPECT_TRUE(drawnat(R - 160, T + 32));
      });
    }
    backend.click(ROWX, rowy(c.row));
    EXPECT_EQ(run(), home + "/" + c.expected) << c.downs << " " << c.ups << " " << c.row;
  }
}

TEST_F(FileChooserTest, HoldingTheScrollButtonScrollsEveryPassToTheEnd) {
  for (int i = 1; i <= 25; ++i) makefile((i < 10 ? "F0" : "F") + std::to_string(i) + ".BMP");
  // A single press held for 100 passes is more than the 15 rows there are, so the list must stop
  // by itself with F16 on top. The release has to come before the click on the row.
  backend.move(SCROLLX, DOWNY).press().idle(100).release();
  backend.click(ROWX, rowy(0));
  EXPECT_EQ(run(), home + "/F16.BMP");
}

TEST_F(FileChooserTest, EscAtOnceReturnsNothingAndKeepsTheDirectory) {
  makefile("NAME.BMP");
  backend.key(27);
  EXPECT_EQ(run(), "");
  EXPECT_EQ(CURDIR, home);
}

TEST_F(FileChooserTest, CancelReturnsNothingAndKeepsTheLastDirectoryEntered) {
  fs::create_directory("ART");
  // ART is the only entry, so it stands in row 0. Entering it changes CURDIR at once, and CANCEL
  // does not undo that.
  backend.click(ROWX, rowy(0)).click(OKX, CANCELY);
  EXPECT_EQ(run(), "");
  EXPECT_EQ(CURDIR, home + "/ART");
}

// A click goes by the entry's own directory flag, whatever its name looks like.
TEST_F(FileChooserTest, ClickingAnEntryOpensDirectoriesAndReturnsFiles) {
  // The names are chosen to mislead: README has no dot yet is a file, and pics.d has one yet is a
  // directory. A rule based on dots would get both wrong.
  const struct {
    const char* name;
    bool directory;
  } cases[] = {{"NAME.BMP", false}, {"README", false}, {"ART", true}, {"pics.d", true}};
  for (const auto& c : cases) {
    startplatform(&backend);
    initmouse();
    showmouse();
    // A fresh directory for each case keeps the tested entry alone in row 0; CURDIR must be read
    // again after it is made.
    TempDir place;
    CURDIR = currentdir();
    const std::string path = CURDIR + "/" + c.name;
    if (c.directory) {
      fs::create_directory(c.name);
      fs::create_directory(path + "/DEEP");
      makefile(path + "/INNER.BMP");
      backend.click(ROWX, rowy(0));
      backend.check([&] { EXPECT_EQ(CURDIR, path); });
      // Inside the directory DEEP sorts before INNER.BMP, so the file is in row 1.
      backend.click(ROWX, rowy(1));
      EXPECT_EQ(run(), path + "/INNER.BMP") << c.name;
    } else {
      makefile(c.name);
      backend.click(ROWX, rowy(0));
      EXPECT_EQ(run(), path);
    }
  }
}

TEST_F(FileChooserTest, ADirectoryWhosePathHasADotStillOpensItsSubdirectories) {
  fs::create_directories("pics.d/DEEP");
  makefile("pics.d/DEEP/IN.BMP");
  backend.click(ROWX, rowy(0)).click(ROWX, rowy(0)).click(ROWX, rowy(0));
  EXPECT_EQ(run(), home + "/pics.d/DEEP/IN.BMP");
}

TEST_F(FileChooserTest, ATypedPatternListsItsMatchesAndBecomesTheDirectory) {
  fs::create_directory("PICS");
  makefile("PICS/a.bmp");
  makefile("PICS/b.BMP");
  makefile("PICS/c.txt");
  // The backspaces leave home and its slash in the field, so the typed text completes a path under
  // home.
  erase(3);
  backend.type("PICS/*.BMP").key(13);
  backend.check([&] {
    EXPECT_EQ(CURDIR, home + "/PICS");
    // Two rows are filled and the third is blank: "*.BMP" matches a.bmp and b.BMP whatever their
    // case, and leaves c.txt out.
    EXPECT_TRUE(drawnat(L + 2, rowtop(1)));
    EXPECT_FALSE(drawnat(L + 2, rowtop(2)));
  });
  backend.click(ROWX, rowy(1));
  EXPECT_EQ(run(), home + "/PICS/b.BMP");
}

TEST_F(FileChooserTest, OkWithAPatternListsItToo) {
  fs::create_directory("PICS");
  makefile("PICS/a.bmp");
  erase(3);
  // Same path as Enter: with a star in the last component OK lists the directory and keeps the
  // dialog open, and the next click then picks a file.
  backend.type("PICS/*.*").click(OKX, OKY);
  backend.check([&] { EXPECT_EQ(CURDIR, home + "/PICS"); });
  backend.click(ROWX, rowy(0));
  EXPECT_EQ(run(), home + "/PICS/a.bmp");
}

TEST_F(FileChooserTest, TypedTextsWithoutAStarAreReturned) {
  const struct {
    const char* typed;
    std::vector<int> keys;
    const char* expected;
  } cases[] = {{"NAME.BM?", {13}, "/NAME.BM?"},
               {"", {0, KEY_UP, 13}, "/H"},
               {"A B", {13}, "/A B"},
               {"XYZ", {8, 13}, "/XY"}};
  for (const auto& c : cases) {
    startplatform(&backend);
    initmouse();
    showmouse();
    erase(3);
    backend.type(c.typed);
    for (const int k : c.keys) backend.key(k);
    EXPECT_EQ(run(), home + c.expected) << c.typed;
  }
}

// The field opens on the directory and the start pattern "*.*", which the
// first character typed replaces; Backspace first keeps the pattern to edit,
// and a '/' first begins a whole path.
TEST_F(FileChooserTest, TheFirstCharacterTypedReplacesTheStartPattern) {
  const struct {
    const char* typed;
    std::string expected;
  } cases[] = {
      {"mine.bmp\r", "/mine.bmp"},    {"a b\r", "/a b"},
      {"\b\b\bx.bmp\r", "/x.bmp"},    {"\bq\b\b\by.bmp\r", "/y.bmp"},
      {"/tmp/z.bmp\r", "/tmp/z.bmp"},
  };
  for (const auto& c : cases) {
    startplatform(&backend);
    initmouse();
    showmouse();
    backend.type(c.typed);
    // The text that begins with a slash is a whole path and is expected as it stands; the others
    // are expected under home.
    const std::string expected = c.expected.starts_with("/tmp") ? c.expected : home + c.expected;
    EXPECT_EQ(run(), expected) << c.typed;
  }
}

// A typed pattern lists its matches; entering a directory or going up a level
// puts a new start pattern in the field, which the next character replaces
// again; an arrow key, which types a letter of its own, appends it.
TEST_F(FileChooserTest, ANewStartPatternIsReplacedTooAndArrowsAppend) {
  makefile("a.md");
  makefile("b.txt");
  fs::create_directory("ART");
  backend.type("*.md\r");
  backend.check([&] {
    EXPECT_TRUE(fieldshows(home + "/*.md"));
    EXPECT_TRUE(rowshows(0, "a.md"));
    EXPECT_FALSE(drawnat(L + 2, rowtop(1)));
  });
  // Four backspaces remove "*.md" before the full pattern is typed. The list is then a.md, ART,
  // b.txt, sorted without regard to case, which puts ART in row 1.
  backend.type("\b\b\b\b*.*\r").click(ROWX, rowy(1)).type("in.bmp\r");
  EXPECT_EQ(run(), home + "/ART/in.bmp");

  startplatform(&backend);
  initmouse();
  showmouse();
  CURDIR = home;
  backend.click(ROWX, rowy(1)).click(OKX, UPLEVELY).type("up.bmp\r");
  EXPECT_EQ(run(), home + "/up.bmp");

  startplatform(&backend);
  initmouse();
  showmouse();
  CURDIR = home;
  // The idle passes let the field be redrawn before it is checked. Esc ends this part, because
  // "*.*H" still holds a star and Enter would list it.
  backend.extkey(KEY_UP).idle(2).check([&] { EXPECT_TRUE(fieldshows(home + "/*.*H")); });
  backend.key(27);
  EXPECT_EQ(run(), "");
}

TEST_F(FileChooserTest, OkWithAFileNameReturnsIt) {
  erase(3);
  backend.type("new.bmp").click(OKX, OKY);
  EXPECT_EQ(run(), home + "/new.bmp");
}

TEST_F(FileChooserTest, UpLevelClimbsToTheRootAndStaysThere) {
  std::vector<std::string> levels;
  // Collects the expected CURDIR after each click by cutting one component at a time: "/a/b" gives
  // "/a" and then "". The empty string stands for the root.
  for (std::string d = home; !d.empty();) {
    d.erase(d.rfind('/'));
    levels.push_back(d);
  }
  for (const std::string& expected : levels) {
    backend.click(OKX, UPLEVELY);
    // `expected` is captured by value since the check runs inside run(), after this loop has
    // ended.
    backend.check([expected] { EXPECT_EQ(CURDIR, expected); });
  }
  backend.click(OKX, UPLEVELY);
  backend.check([] { EXPECT_EQ(CURDIR, ""); });
  // What the root holds depends on the machine, so its first entry is looked up here and the
  // script goes on according to its kind: a directory is entered and the dialog left by Esc, a
  // file is returned.
  const std::vector<DirEntry> root = dirsearch("/*.*");
  ASSERT_FALSE(root.empty());
  backend.click(ROWX, rowy(0));
  if (root[0].isdir) {
    backend.key(27);
    EXPECT_EQ(run(), "");
    EXPECT_EQ(CURDIR, "/" + root[0].name);
  } else {
    EXPECT_EQ(run(), "/" + root[0].name);
  }
}

TEST_F(FileChooserTest, HoverShowsTheSizeOrDirectory) {
  makefile("EMPTY.TXT");
  makefile("SIZED.BIN", 1234);
  fs::create_directory("SUB");
  const char* texts[] = {"FILE [Size:0 bytes.]", "FILE [Size:1234 bytes.]", "DIRECTORY"};
  for (int n = 0; n < 3; ++n) {
    // The idle passes give the dialog time to notice the pointer and redraw the row and the info
    // line before the check.
    backend.move(ROWX, rowy(n)).idle(4);
    backend.check([n, &texts] {
      EXPECT_TRUE(infoshows(texts[n])) << texts[n];
      EXPECT_EQ(getpixel(L + 3, rowtop(n) + 3), 1) << "the hovered row is drawn as a title";
    });
  }
  backend.move(BLANKX, BLANKY).idle(4);
  backend.check([] {
    // Over a blank part the row loses its highlight, but the info line keeps the text of the last
    // entry hovered.
    EXPECT_TRUE(infoshows("DIRECTORY"));
    EXPECT_EQ(getpixel(L + 3, rowtop(2) + 3), 7);
  });
  backend.key(27);
  EXPECT_EQ(run(), "");
}

TEST_F(FileChooserTest, APressReleasedElsewhereLeavesNoHighlight) {
  backend.move(OKX, OKY);
  // The pixel lies on the face of the OK button, which is 2 under the pointer and 7 otherwise. The
  // release over a blank part must neither choose OK nor leave the highlight.
  backend.check([] { EXPECT_EQ(getpixel(R - 85, T + 114), 2); });
  backend.press().move(BLANKX, BLANKY).release();
  backend.check([] { EXPECT_EQ(getpixel(R - 85, T + 114), 7); });
  backend.key(27);
  EXPECT_EQ(run(), "");
}

TEST_F(FileChooserTest, ALongNameIsShownShortenedAndReturnedWhole) {
  // 251 + 4 = 255 characters. The row shows twelve and a tilde, so the result has to come from the
  // entry itself and not from its label.
  const std::string name = std::string(251, 'L') + ".BMP";
  makefile(name);
  backend.check([] { EXPECT_TRUE(rowshows(0, std::string(12, 'L') + "~")); });
  backend.click(ROWX, rowy(0));
  EXPECT_EQ(run(), home + "/" + name);
}

// A row holds thirteen characters, which keep clear of its frame: a name of
// thirteen is shown whole, one of fourteen as its first twelve and "~".
TEST_F(FileChooserTest, ARowShowsThirteenCharacters) {
  makefile("ABCDEFGHI.BMP");
  makefile("ABCDEFGHIJ.BMP");
  backend.check([] {
    EXPECT_TRUE(rowshows(0, "ABCDEFGHI.BMP"));
    EXPECT_TRUE(rowshows(1, "ABCDEFGHIJ.B~"));
  });
  backend.key(27);
  EXPECT_EQ(run(), "");
}

// Whatever its length, an entry's label and its shadow leave the face beside
// the row's frame clear, in the normal look and in the hovered one.
TEST_F(FileChooserTest, AnEntrysLabelKeepsClearOfItsRowsFrameInEveryLook) {
  const std::string names[] = {"HERSHEY-FONTS-LICENSE", std::string(13, 'W'), std::string(14, 'M'),
                               std::string(12, 'H')};
  for (const std::string& name : names) makefile(name);
  const auto clear = [](int n, int face) {
    for (int y = rowtop(n) + 1; y < rowtop(n) + 13; ++y) {
      // The row spans L + 2 to L + 120; these are the three columns just inside each side of its
      // frame. The label and its shadow must leave them in the plain face colour, 7 normally and 1
      // when hovered.
      for (const int x : {L + 3, L + 4, L + 5, L + 117, L + 118, L + 119})
        EXPECT_EQ(getpixel(x, y), face) << "row " << n << " at " << x << "," << y;
    }
  };
  backend.check([&] {
    for (int n = 0; n < 4; ++n) clear(n, 7);
  });
  // `n` is captured by value because the loop has moved on when the check runs.
  for (int n = 0; n < 4; ++n) backend.move(ROWX, rowy(n)).idle(4).check([&, n] { clear(n, 1); });
  backend.key(27);
  EXPECT_EQ(run(), "");
}

TEST_F(FileChooserTest, TwelveHundredEntriesAreAllReachable) {
  for (int i = 0; i < 1200; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "N%04d", i);
    makefile(name);
  }
  // 1200 - 10 = 1190 clicks reach the end exactly, where row 9 holds the last entry, N1199.
  clicks(SCROLLX, DOWNY, 1190);
  backend.check([] { EXPECT_FALSE(drawnat(R - 160, T + 150)); });
  backend.click(ROWX, rowy(9));
  EXPECT_EQ(run(), home + "/N1199");
}

// The field holds as long a text as a path may be, and shows its end.
TEST_F(FileChooserTest, TheFieldTakesAWholePathAndShowsItsEnd) {
  std::string typed;
  for (int i = 0; i < PATH_MAX + 100; ++i) typed.push_back(static_cast<char>('A' + i % 26));
  // The field stops at PATH_MAX - 1 characters, so the last 101 of those typed are dropped.
  const std::string kept = typed.substr(0, PATH_MAX - 1);
  erase(home.size() + 4);
  backend.type(typed.c_str());
  backend.check([&] {
    EXPECT_TRUE(looksas(L + 10, B - 60, R - 10, B - 40, [&] {
      drawinputbox(L + 10, B - 60, R - 10, B - 40);
      setcolor(0);
      // The tail is cut here by a fixed count instead of through visibletail(), which makes this a
      // check of that function as well: 33 characters and the caret take 272 of the 277 pixels.
      outtextxy(L + 13, B - 55, kept.substr(kept.size() - 33).c_str());
      outtextxy(L + 13 + 33 * 8, B - 55, "\xDD");
    }));
  });
  backend.key(13);
  EXPECT_EQ(run(), kept);
}

TEST_F(FileChooserTest, ADeepDirectoryIsListedAndItsEntriesReturnedWhole) {
  std::string deep = home;
  // Fifteen components of 200 letters and a slash add 3015 characters to home, a path far longer
  // than the field can show.
  for (int i = 0; i < 15; ++i) deep += "/" + std::string(200, static_cast<char>('a' + i));
  fs::create_directories(deep);
  makefile(deep + "/PIC.BMP");
  CURDIR = deep;
  // The typed Z replaces the start pattern, yet the click still returns the entry from the
  // directory listed, not from the field's text.
  backend.type("Z").click(ROWX, rowy(0));
  EXPECT_EQ(run(), deep + "/PIC.BMP");
}

// A star is a legal character of a directory name: only the last component
// of the field is a pattern.
TEST_F(FileChooserTest, AStarInADirectoryNameIsPartOfTheName) {
  fs::create_directory("star*dir");
  makefile("star*dir/x.bmp");
  makefile("star*dir/y.txt");
  makefile("x.bmp");
  const std::string inside = home + "/star*dir";
  backend.click(ROWX, rowy(0));
  backend.check([&] { EXPECT_EQ(CURDIR, inside); });
  backend.click(ROWX, rowy(0));
  EXPECT_EQ(run(), inside + "/x.bmp");

  startplatform(&backend);
  initmouse();
  showmouse();
  // Choosing a file left CURDIR in the starred directory, so the second dialog's field opens on
  // that longer path and needs that many backspaces.
  erase(inside.size() + 4);
  backend.type((inside + "/*.txt").c_str()).key(13);
  backend.check([&] {
    EXPECT_EQ(CURDIR, inside);
    EXPECT_TRUE(rowshows(0, "y.txt"));
    EXPECT_FALSE(drawnat(L + 2, rowtop(1)));
  });
  backend.click(ROWX, rowy(0));
  EXPECT_EQ(run(), inside + "/y.txt");
}

// A typed pattern without '/' lists the directory on show, its entries are
// returned from there, and the next dialog starts there.
TEST_F(FileChooserTest, APatternWithoutASlashListsTheDirectoryOnShow) {
  fs::create_directory("SUB");
  makefile("SUB/a.bmp");
  makefile("SUB/b.txt");
  makefile("c.bmp");
  const std::string sub = home + "/SUB";
  // c.bmp sorts before SUB, so the directory is in row 1.
  backend.click(ROWX, rowy(1));
  erase(sub.size() + 4);
  backend.type("*.txt").key(13);
  backend.check([&] {
    EXPECT_EQ(CURDIR, sub);
    EXPECT_TRUE(rowshows(0, "b.txt"));
    EXPECT_FALSE(drawnat(L + 2, rowtop(1)));
  });
  backend.click(ROWX, rowy(0));
  EXPECT_EQ(run(), sub + "/b.txt");

  startplatform(&backend);
  initmouse();
  showmouse();
  // CURDIR is left alone on purpose: the new dialog opens in SUB, but with the start pattern, so
  // a.bmp is listed again beside b.txt.
  backend.check([] {
    EXPECT_TRUE(rowshows(0, "a.bmp"));
    EXPECT_TRUE(rowshows(1, "b.txt"));
  });
  backend.click(ROWX, rowy(0));
  EXPECT_EQ(run(), sub + "/a.bmp");
}

// The program's own swap files, of this copy or another, are never offered.
TEST_F(FileChooserTest, SwapFilesAreNotListed) {
  // The first two have two digits and the bare extension, in different case, and are hidden. The
  // last two are near misses, with one digit or a further extension, and stay listed.
  for (const char* name : {"Pixra00.swp", "PIXRA42.SWP", "a.bmp", "Pixra1.swp", "Pixra99.swp.bmp"})
    makefile(name);
  backend.check([] {
    EXPECT_TRUE(rowshows(0, "a.bmp"));
    EXPECT_TRUE(rowshows(1, "Pixra1.swp"));
    EXPECT_TRUE(rowshows(2, "Pixra99.swp.bmp"));
    EXPECT_FALSE(drawnat(L + 2, rowtop(3)));
  });
  backend.key(27);
  EXPECT_EQ(run(), "");
}

// The whole dialog over a black screen, with a shortened name, a hovered file
// and a typed pattern, compared with its reference picture.
TEST_F(FileChooserTest, TheDialogMatchesItsReferencePicture) {
  for (int i = 1; i <= 12; ++i) makefile("PICTURE" + std::to_string(i) + ".BMP", 1024 * i);
  fs::create_directory("ALBUMS");
  makefile("A_RATHER_LONG_FILE_NAME.BMP");
  // The field is emptied and given a fixed path, since the temporary directory's own name would
  // differ from the reference picture. Without Enter the typed pattern is not applied, so all
  // fourteen entries stay listed.
  erase(home.size() + 4);
  backend.type("/home/artist/pictures/*.BMP").move(ROWX, rowy(2)).idle(4);
  backend.check([] { EXPECT_TRUE(screenmatches("filechooser")); });
  backend.key(27);
  EXPECT_EQ(run(), "");
}

}  // namespace
