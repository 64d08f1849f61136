// Undo and redo through the whole program: the keys and what the status bar
// says, a seeded random session undone to its start and redone to its end
// byte for byte, the steps across changes of size, SAVE, NEW and OPEN, and a disk
// that runs short while steps are kept.

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/mainscreen.h"
#include "apptest.h"
#include "platform/keyboard.h"
#include "store/buffer.h"

namespace {

namespace fs = std::filesystem;

constexpr int UNDO = 26;
constexpr int REDO = 25;

// The names of the history files in the current directory.
std::vector<std::string> historyfiles() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename();
    if (name.starts_with("Pixra") && name.ends_with(".und")) names.push_back(name);
  }
  return names;
}

class UndoTest : public AppTest {
 protected:
  void TearDown() override {
    if (!mounted.empty()) {
      chdir(dir.path().c_str());
      umount2(mounted.c_str(), MNT_DETACH);
    }
  }
  // A small file system of its own, mounted with `flags` and `options`, as
  // the current directory; false when there can be none here.
  bool smalldisk(unsigned long flags, const char* options) {
    fs::create_directory("small");
    if (mount("tmpfs", "small", "tmpfs", flags, options) != 0) return false;
    mounted = fs::absolute("small");
    return chdir("small") == 0;
  }
  // Fills the whole picture eight times, in colours 1 ... 8.
  void fills() {
    choosetool(TOOL_FILL);
    for (int c = 1; c <= 8; ++c) swatch(c).click(200, 200).idle(10);
  }
  // Runs the program and finds no history file left either.
  void finish() {
    quit();
    run();
    EXPECT_TRUE(historyfiles().empty());
  }
  // Colour `c` becomes colour 1.
  HeadlessBackend& swatch(int c) {
    return backend.click(15 + 20 * (c % 2), 41 + 20 * (c / 2)).idle(5);
  }
  HeadlessBackend& keys(int code, int times) {
    for (int i = 0; i < times; ++i) backend.key(code).idle(5);
    return backend;
  }
  // Drags the resize handle of a w x h picture to make it nw x nh.
  HeadlessBackend& resize(int w, int h, int nw, int nh) {
    backend.move(52 + w, 23 + h).idle(10).press().idle(10);
    backend.move(52 + nw, 23 + nh).release().idle(10);
    return backend.move(300, 300).idle(10);
  }
  // The picture's colour at screen (x, y) is `color`, with `status` shown.
  void expect(int x, int y, int color, const char* status) {
    settle().check([=] {
      EXPECT_EQ(getpixel(x, y), color) << status;
      EXPECT_TRUE(statusis(status)) << status;
    });
  }

  std::string mounted;
};

TEST_F(UndoTest, KeysUndoAndRedoOneStepEachAndANewStepDropsTheRedo) {
  backend.key(UNDO);
  expect(100, 100, 15, "NOTHING TO UNDO");
  backend.key(REDO);
  expect(100, 100, 15, "NOTHING TO REDO");
  dot(100, 100).key(UNDO);
  expect(100, 100, 15, "UNDO PENCIL");
  backend.key(REDO);
  expect(100, 100, 0, "REDO PENCIL");
  backend.key(REDO);
  expect(100, 100, 0, "NOTHING TO REDO");
  // Alt+P and Alt+[ give the same codes as extended keys, and are no undo.
  backend.key(UNDO).idle(5).extkey(REDO).extkey(UNDO);
  expect(100, 100, 15, "UNDO PENCIL");
  backend.key(REDO);
  // Choosing a tool or a colour and scrolling are no steps.
  choosetool(TOOL_FILL).click(10, 80).click(300, 470).idle(10).key(UNDO);
  expect(100, 100, 15, "UNDO PENCIL");
  dot(200, 200).key(REDO);
  expect(100, 100, 15, "NOTHING TO REDO");
  backend.key(UNDO);
  expect(200, 200, 15, "UNDO PENCIL");
  backend.key(UNDO);
  expect(200, 200, 15, "NOTHING TO UNDO");
  finish();
}

// A copy with the select tool draws its frame into the picture and takes it
// away: no step, and the redo it would drop stays.
TEST_F(UndoTest, ASelectionCopiedIsNoStepAndACutIsOneWithItsSelection) {
  dot(60, 60).key(UNDO).idle(5);
  choosetool(TOOL_SELECT).move(52, 23).press().move(90, 90).release().idle(10).key(REDO);
  expect(60, 60, 0, "REDO PENCIL");
  // The dot copied, then cut on its own and pasted elsewhere: undone, the
  // paste goes and then the cut, whose selection (the copy) comes back.
  choosetool(TOOL_SELECT).move(52, 23).press().move(90, 90).release().idle(10);
  choosetool(TOOL_SELECT).move(55, 55).press(2).move(65, 65).release().idle(10);
  choosetool(TOOL_PASTE).move(300, 300).press().release().idle(10);
  expect(305, 305, 0, "READY");
  keys(UNDO, 2);
  expect(60, 60, 0, "UNDO CUT");
  choosetool(TOOL_PASTE).move(200, 200).press().release().idle(10);
  expect(208, 237, 0, "READY");
  finish();
}

// Inside the text tool Ctrl+Z and Ctrl+Y are glyphs like any other code;
// right after Enter, Ctrl+Z takes the whole text away as one step.
TEST_F(UndoTest, TheTextToolTypesCtrlZAndTheUndoAfterEnterTakesTheWholeText) {
  choosetool(TOOL_TEXT).click(100, 100).idle(5);
  backend.type("AB").key(UNDO).key(REDO).type("C").key(13).idle(10);
  settle().check([] {
    // Five glyphs of eight pixels from the press point, the fourth an arrow.
    EXPECT_GT(count(124, 100, 131, 107, 0), 0);
    EXPECT_GT(count(132, 100, 139, 107, 0), 0);
  });
  backend.key(UNDO);
  expect(100, 100, 15, "UNDO TEXT");
  backend.check([] { EXPECT_EQ(count(90, 90, 160, 120, 0), 0); });
  backend.key(UNDO);
  expect(100, 100, 15, "NOTHING TO UNDO");
  finish();
}

// SWAP SEL is undone by running it again: a copy made since is given back
// first, so the undo meets the selection the swap left. A cut redone gives
// back its own selection, not one copied after its undo.
TEST_F(UndoTest, UndoAndRedoMeetTheSelectionTheirStepLeft) {
  choosetool(TOOL_LINE).move(60, 30).press().move(440, 400).release().idle(10);
  saveas("line.bmp");
  choosetool(TOOL_SELECT).move(100, 100).press().move(150, 130).release().idle(10);
  item(EDITKEY, 1);  // SWAP SEL: the picture is the 51 x 31 copy
  choosetool(TOOL_SELECT).move(55, 26).press().move(65, 36).release().idle(10);
  backend.key(UNDO).idle(10);
  saveas("undone.bmp");
  backend.check([] { EXPECT_TRUE(contents("undone.bmp") == contents("line.bmp")); });
  keys(UNDO, 1);
  expect(250, 215, 15, "UNDO LINE");

  // The line's middle cut, a white corner copied, the cut undone and redone:
  // the paste puts the line back.
  keys(REDO, 1);
  choosetool(TOOL_SELECT).move(240, 205).press(2).move(260, 225).release().idle(10);
  choosetool(TOOL_SELECT).move(400, 40).press().move(410, 50).release().idle(10);
  keys(UNDO, 1);
  keys(REDO, 1);
  choosetool(TOOL_PASTE).move(240, 205).press().release().idle(10);
  saveas("pasted.bmp");
  backend.check([] { EXPECT_TRUE(contents("pasted.bmp") == contents("line.bmp")); });
  finish();
}

TEST_F(UndoTest, StepsAcrossChangesOfSizeGiveBackEachPictureWithItsSize) {
  dot(60, 60);
  saveas("a.bmp");
  item(EDITKEY, 3);  // STRETCH: 800 x 800
  settle();
  saveas("b.bmp");
  item(EDITKEY, 4);  // SHRINK
  resize(400, 400, 300, 200);
  dot(70, 70);
  saveas("c.bmp");
  keys(UNDO, 4);
  saveas("undone.bmp");
  keys(REDO, 1);
  saveas("redone.bmp");
  backend.check([] {
    EXPECT_TRUE(contents("undone.bmp") == contents("a.bmp"));
    EXPECT_TRUE(contents("redone.bmp") == contents("b.bmp"));
  });
  keys(REDO, 4).idle(10);
  backend.check([] { EXPECT_TRUE(statusis("NOTHING TO REDO")); });
  saveas("end.bmp");
  backend.check([] { EXPECT_TRUE(contents("end.bmp") == contents("c.bmp")); });
  finish();
}

// Undo and redo name the step they undid or redid: the tool's name, the
// menu item's, or RESIZE for the handle.
TEST_F(UndoTest, UndoAndRedoNameTheirStep) {
  struct Case {
    const char* undo;
    const char* redo;
    std::function<void()> step;
  };
  const Case CASES[] = {
      {"UNDO FILL", "REDO FILL", [this] { choosetool(TOOL_FILL).click(200, 200).idle(10); }},
      {"UNDO LINE", "REDO LINE",
       [this] { choosetool(TOOL_LINE).move(60, 60).press(2).move(90, 80).release().idle(10); }},
      {"UNDO STRETCH", "REDO STRETCH", [this] { item(EDITKEY, 3); }},
      {"UNDO SHRINK", "REDO SHRINK", [this] { item(EDITKEY, 4); }},
      {"UNDO FLIP VERT", "REDO FLIP VERT", [this] { item(IMAGEKEY, 3); }},
      {"UNDO SWAP SEL", "REDO SWAP SEL",
       [this] {
         choosetool(TOOL_SELECT).move(60, 60).press().move(70, 70).release().idle(10);
         item(EDITKEY, 1);
       }},
      {"UNDO RESIZE", "REDO RESIZE", [this] { resize(11, 11, 300, 200); }},
  };
  for (const Case& c : CASES) {
    c.step();
    backend.key(UNDO).idle(10).check([&c] { EXPECT_TRUE(statusis(c.undo)) << c.undo; });
    backend.key(REDO).idle(10).check([&c] { EXPECT_TRUE(statusis(c.redo)) << c.redo; });
  }
  finish();
}

// A picture resized to one pixel and shrunk to none comes back each time.
TEST_F(UndoTest, APictureShrunkToNothingComesBack) {
  dot(52, 23).idle(10);
  dot(100, 100).idle(10);
  resize(400, 400, 1, 1);
  item(EDITKEY, 4);  // SHRINK: 0 x 0
  settle().check([] { EXPECT_EQ(getpixel(52, 23), 14) << "the handle of 0 x 0"; });
  backend.key(UNDO);
  settle().check([] {
    EXPECT_EQ(getpixel(52, 23), 0);
    EXPECT_EQ(getpixel(53, 24), 14) << "the handle of 1 x 1";
  });
  backend.key(UNDO);
  expect(100, 100, 0, "UNDO RESIZE");
  backend.check([] { EXPECT_EQ(getpixel(452, 423), 14) << "the handle of 400 x 400"; });
  keys(REDO, 2);
  expect(52, 23, 14, "REDO SHRINK");
  finish();
}

// SAVE keeps the history; NEW and OPEN are steps of it once they went
// through, and a cancelled OPEN is none.
TEST_F(UndoTest, SaveKeepsTheHistoryAndNewAndOpenAreStepsOfIt) {
  writepicture("red.bmp", 50, 50, [](int, int) { return 4; });
  dot(60, 60);
  item(FILEKEY, 3).idle(10).key(UNDO);
  expect(60, 60, 15, "UNDO PENCIL");
  backend.key(REDO).idle(5);
  item(FILEKEY, 1);
  backend.key(27).idle(10).key(UNDO);
  expect(60, 60, 0, "UNDO NEW");
  backend.key(REDO).idle(5);
  dot(60, 60);
  item(FILEKEY, 2).key(27).idle(10).key(UNDO);  // a cancelled OPEN
  expect(60, 60, 15, "UNDO PENCIL");
  backend.key(REDO).idle(5);
  item(FILEKEY, 2);
  choose("red.bmp").idle(10);
  expect(60, 60, 4, "READY");
  backend.key(UNDO);
  expect(60, 60, 0, "UNDO OPEN");
  finish();
}

// A corridor that winds down and up across the whole picture makes both
// fills hand the region to the pass over all of the picture's rows.
TEST_F(UndoTest, FillsOfAWindingCorridorAreUndoneAndRedoneWhole) {
  writepicture("maze.bmp", 400, 400, [](int x, int y) {
    const bool wall = x % 2 == 1 && !(x % 4 == 1 ? y == 0 : y == 399);
    return wall ? 0 : 15;
  });
  item(FILEKEY, 2);
  choose("maze.bmp").idle(10);
  saveas("opened.bmp");
  choosetool(TOOL_SELECT).move(52, 23).press().move(60, 30).release().idle(10);
  swatch(4);
  choosetool(TOOL_FILL).click(52, 23).idle(10);
  settle().check([] { EXPECT_EQ(getpixel(451, 422), 4) << "the corridor's far end is filled"; });
  saveas("filled.bmp");
  choosetool(TOOL_PATTERNFILL).click(52, 23).idle(10);
  saveas("patterned.bmp");
  keys(UNDO, 2);
  saveas("undone.bmp");
  keys(REDO, 1);
  saveas("redone.bmp");
  backend.check([] {
    EXPECT_TRUE(contents("undone.bmp") == contents("opened.bmp"));
    EXPECT_TRUE(contents("redone.bmp") == contents("filled.bmp"));
    EXPECT_FALSE(contents("patterned.bmp") == contents("filled.bmp"));
  });
  finish();
}

// The picture and the selection of the running program, as a check sees them.
struct State {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> picture;
  bool selected = false;
  uint32_t selwidth = 0;
  uint32_t selheight = 0;
  std::vector<uint8_t> selection;
  bool operator==(const State&) const = default;

  static State now() {
    const Canvas& c = *runningcanvas();
    State st;
    st.width = c.buffer()->width;
    st.height = c.buffer()->height;
    st.picture.assign(c.buffer()->data(), c.buffer()->data() + size_t{st.width} * st.height);
    st.selected = c.selection != nullptr;
    if (st.selected) {
      st.selwidth = c.selection->width;
      st.selheight = c.selection->height;
      st.selection.assign(c.selection->data(),
                          c.selection->data() + size_t{st.selwidth} * st.selheight);
    }
    return st;
  }
};

// How an action is kept: by what it changes (a step when it changed the
// picture), or as its operation (a step whenever the picture has pixels, or
// whenever there is a selection to swap), or as a step whatever it did (NEW).
enum class Kind { CHANGES, FLIP, SWAP, ALWAYS };

// The states a session went through: before and after each step, in order.
struct Steps {
  State last;
  std::vector<State> before;
  std::vector<State> after;

  void follow(Kind kind) {
    State st = State::now();
    const bool step = kind == Kind::CHANGES ? st.width != last.width || st.height != last.height ||
                                                  st.picture != last.picture
                      : kind == Kind::FLIP ? last.width > 0 && last.height > 0
                      : kind == Kind::SWAP ? last.selected
                                           : true;
    if (step) {
      before.push_back(last);
      after.push_back(st);
    }
    last = std::move(st);
  }
  // The state after `k` undos from the end, or `k` redos from the start.
  const State& undone(size_t k) const {
    return before.empty() ? last : before[before.size() - std::min(k, before.size())];
  }
  const State& redone(size_t k) const {
    return after.empty() ? last : after[std::min(k, after.size()) - 1];
  }
};

// The user of the property test: tool uses with either button and commands
// at random, the selection's among them (copies, cuts, pastes, SWAP SEL,
// OVERLAY, and STRETCH and SHRINK of a picture that was the selection), each
// followed by a look at the state. The sizes of the picture and the
// selection are followed so that every press lands on the picture.
class RandomUser {
 public:
  RandomUser(HeadlessBackend& b, unsigned seed) : b_(b), rng_(seed) {}

  // The states of a new session, which starts with the picture and the
  // selection of a new start, go to `steps`.
  void session(std::shared_ptr<Steps> steps) {
    steps_ = std::move(steps);
    w_ = 400;
    h_ = 400;
    sw_ = -1;
    sh_ = -1;
  }

  void act() {
    Kind kind = Kind::CHANGES;
    const int button = pick(1, 2);
    const bool drawn = w_ > 0 && h_ > 0;
    switch (drawn ? pick(0, 15) : pick(8, 11)) {
      case 0:
      case 1:
        stroke(pick(0, 3) == 0 ? TOOL_BRUSH
               : pick(0, 1)    ? TOOL_PENCIL
                               : TOOL_RUBBER,
               button, pick(2, 6));
        break;
      case 2:
        stroke(pick(0, 1) ? TOOL_PATTERNBRUSH : TOOL_LINE + pick(0, 3), button, 1);
        break;
      case 3:
        tool(pick(0, 1) ? TOOL_SPRAY : TOOL_PATTERNSPRAY)
            .move(x(), y())
            .press(button)
            .idle(pick(1, 30));
        b_.move(x(), y()).release().idle(10);
        break;
      case 4:
        tool(pick(0, 1) ? TOOL_FILL : TOOL_PATTERNFILL).click(x(), y(), button).idle(10);
        break;
      case 5:
      case 6: {
        // A copy or a cut of the rectangle between two pixels.
        const int x0 = x();
        const int y0 = y();
        const int x1 = x();
        const int y1 = y();
        tool(TOOL_SELECT).move(x0, y0).press(button).move(x1, y1).release().idle(10);
        sw_ = std::abs(x1 - x0) + 1;
        sh_ = std::abs(y1 - y0) + 1;
        break;
      }
      case 7:
        tool(TOOL_PASTE).move(x(), y()).press(button).move(x(), y()).release().idle(10);
        break;
      case 8:
        b_.click(pick(6, 43), pick(32, 189), button).idle(5);
        break;
      case 9:
        // CLEAR ALL, or a flip or INVERT COL.
        if (const int n = pick(1, 4); n == 1) {
          menu(AppTest::IMAGEKEY, n);
        } else {
          menu(AppTest::IMAGEKEY, n);
          kind = Kind::FLIP;
        }
        break;
      case 10:
        if (pick(0, 1) != 0) {
          menu(AppTest::EDITKEY, 2);  // OVERLAY
        } else {
          menu(AppTest::EDITKEY, 1);  // SWAP SEL
          kind = Kind::SWAP;
          if (sw_ >= 0) {
            std::swap(w_, sw_);
            std::swap(h_, sh_);
          }
        }
        break;
      case 11:
        if (w_ >= 1 && h_ >= 1 && w_ <= 600 && h_ <= 600 && (pick(0, 1) != 0 || w_ < 2 || h_ < 2)) {
          menu(AppTest::EDITKEY, 3);
          w_ *= 2;
          h_ *= 2;
        } else if (w_ >= 2 && h_ >= 2) {
          menu(AppTest::EDITKEY, 4);
          w_ /= 2;
          h_ /= 2;
        }
        break;
      case 12:
        tool(TOOL_TEXT).click(x(), y(), button).idle(5);
        b_.type("Ab").key(13).idle(10);
        break;
      default:
        if (w_ <= 570 && h_ <= 421) {
          const int nw = pick(1, 560);
          const int nh = pick(1, 421);
          b_.move(52 + w_, 23 + h_).idle(10).press().idle(10).move(52 + nw, 23 + nh).release();
          b_.idle(10).move(300, 300).idle(10);
          w_ = nw;
          h_ = nh;
        }
        break;
    }
    b_.check([steps = steps_, kind] { steps->follow(kind); });
  }

 private:
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // A pixel of the picture that the view shows.
  int x() { return pick(52, 52 + std::min(w_, 570) - 1); }
  int y() { return pick(23, 23 + std::min(h_, 421) - 1); }
  HeadlessBackend& tool(int n) { return AppTest::choosetool(b_, n); }
  void stroke(int n, int button, int moves) {
    tool(n).move(x(), y()).press(button);
    for (int i = 0; i < moves; ++i) b_.move(x(), y());
    b_.release().idle(10);
  }
  // Item `n` (1-based) of a menu.
  void menu(int key, int n) {
    b_.key(key);
    for (int i = 0; i < n; ++i) b_.extkey(KEY_DOWN);
    b_.key(13).idle(10);
  }

  HeadlessBackend& b_;
  std::mt19937 rng_;
  std::shared_ptr<Steps> steps_;
  int w_ = 400;
  int h_ = 400;
  int sw_ = -1;  // no selection yet
  int sh_ = -1;
};

// After every undo the picture and the selection are those before the step
// undone, after every redo those after the step redone; undone to the end,
// the picture is the first, redone to the end the last.
TEST_F(UndoTest, ARandomSessionMeetsEachStateAgainOnEveryUndoAndRedo) {
  constexpr size_t ACTIONS = 60;
  RandomUser user(backend, 1);
  for (const unsigned seed : {1u, 2u, 3u, 4u}) {
    // Each session is a run of the program with a history of its own, and
    // begins with NEW, a step whatever it clears.
    if (seed != 1) backend.key(' ');
    saveas("first.bmp");
    auto steps = std::make_shared<Steps>();
    backend.check([steps] { steps->last = State::now(); });
    user.session(steps);
    item(FILEKEY, 1);
    settle().key(27).idle(10);
    backend.check([steps] { steps->follow(Kind::ALWAYS); });
    for (size_t i = 0; i < ACTIONS; ++i) user.act();
    saveas("last.bmp");
    for (size_t k = 1; k <= 2 * ACTIONS + 1; ++k) {
      backend.key(UNDO).idle(5).check([steps, seed, k] {
        EXPECT_TRUE(State::now() == steps->undone(k)) << seed << " undo " << k;
      });
    }
    settle().check([seed] { EXPECT_TRUE(statusis("NOTHING TO UNDO")) << seed; });
    saveas("undone.bmp");
    for (size_t k = 1; k <= 2 * ACTIONS + 1; ++k) {
      backend.key(REDO).idle(5).check([steps, seed, k] {
        EXPECT_TRUE(State::now() == steps->redone(k)) << seed << " redo " << k;
      });
    }
    settle().check([seed] { EXPECT_TRUE(statusis("NOTHING TO REDO")) << seed; });
    saveas("redone.bmp");
    backend.check([seed] {
      EXPECT_TRUE(contents("undone.bmp") == contents("first.bmp")) << seed;
      EXPECT_TRUE(contents("redone.bmp") == contents("last.bmp")) << seed;
    });
    finish();
  }
}

// Where the current directory takes no file, the history is kept in memory.
TEST_F(UndoTest, ADirectoryThatTakesNoFileKeepsTheHistoryInMemory) {
  if (!smalldisk(MS_RDONLY, "size=64k")) GTEST_SKIP() << "no tmpfs here";
  dot(100, 100);
  item(IMAGEKEY, 1);  // CLEAR ALL
  keys(UNDO, 2);
  expect(100, 100, 15, "UNDO PENCIL");
  keys(REDO, 1);
  expect(100, 100, 0, "REDO PENCIL");
  backend.check([] { EXPECT_TRUE(fs::is_empty(".")); });
  finish();
}

// A small file system of its own as the current directory: the swap file of
// the 400 x 400 picture, the eighth the history leaves free, and room for
// about four steps of the whole picture.
TEST_F(UndoTest, ADiskThatRunsShortDropsTheOldestStepsAndThenKeepsNoneButTheChange) {
  if (!smalldisk(0, "size=1m")) GTEST_SKIP() << "no tmpfs here";
  // Each fill of the whole picture keeps all its old bytes.
  fills();
  settle().check([] { EXPECT_TRUE(statusis("!!NO ROOM - OLDEST UNDO STEPS DROPPED!!")); });
  auto last = std::make_shared<int>(8);
  for (int k = 1; k <= 8; ++k) {
    backend.key(UNDO).idle(5).check([last] {
      if (statusis("UNDO FILL")) {
        EXPECT_EQ(getpixel(200, 200), --*last);
      } else {
        EXPECT_TRUE(statusis("NOTHING TO UNDO"));
        EXPECT_EQ(getpixel(200, 200), *last);
      }
    });
  }
  backend.check([last] {
    EXPECT_GT(*last, 1) << "the oldest steps are gone";
    EXPECT_LT(*last, 6) << "the newest are kept";
  });
  // With the disk full and no step left to drop, as after NEW, a fill is
  // done but cannot be kept.
  item(FILEKEY, 1);
  settle().key(27);
  settle().check([] {
    std::ofstream filler("filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size())) filler.flush();
  });
  swatch(0).click(200, 200).idle(10);
  settle().check([] {
    EXPECT_TRUE(statusis("!!NO ROOM - NOTHING LEFT TO UNDO!!"));
    EXPECT_EQ(count(52, 23, 451, 422, 0), 400 * 400);
  });
  backend.key(UNDO);
  expect(200, 200, 0, "NOTHING TO UNDO");
  backend.key(REDO);
  expect(200, 200, 0, "NOTHING TO REDO");
  backend.check([] { fs::remove("filler"); });
  finish();
}

// A notice of steps dropped after a command chosen with the mouse stays
// when the pointer leaves the menu's title.
TEST_F(UndoTest, ANoticeAfterACommandChosenWithTheMouseStays) {
  if (!smalldisk(0, "size=1m")) GTEST_SKIP() << "no tmpfs here";
  fills();
  // CLEAR ALL from the IMAGE menu, by its title and its first item.
  backend.move(150, 10).idle(10).click(150, 10).idle(10).click(150, 32).idle(10);
  backend.move(300, 300).idle(20);
  settle().check([] {
    EXPECT_EQ(getpixel(200, 200), 15);
    EXPECT_TRUE(statusis("!!NO ROOM - OLDEST UNDO STEPS DROPPED!!"));
  });
  finish();
}

// An undo of a change the view does not show scrolls the view to it; an
// undo that changes the picture's size keeps the view's place, where the
// picture still reaches it.
TEST_F(UndoTest, UndoShowsWhatItChangedAndKeepsTheViewsPlace) {
  writepicture("large.bmp", 1200, 1200, [](int, int) { return 15; });
  item(FILEKEY, 2);
  choose("large.bmp").idle(10);
  auto at = std::make_shared<uint32_t>(0);
  auto row = std::make_shared<uint32_t>(0);
  // At 1x, 4x and 1/2x: a dot, the view scrolled away from it, the undo.
  for (const char* zoom : {"", "++", "-"}) {
    backend.move(300, 200).idle(5).type(zoom).idle(10);
    dot(60, 60);
    backend.check([row] {
      const Canvas& c = *runningcanvas();
      *row = c.row(c.topicture(60, 60).y);
    });
    backend.move(300, 200).wheel(-30).idle(10).check([at, row, zoom] {
      *at = runningcanvas()->ybegin;
      EXPECT_GT(*at, *row) << zoom;
    });
    backend.key(UNDO).idle(10).check([row, zoom] {
      const Canvas& c = *runningcanvas();
      EXPECT_LE(c.ybegin, *row) << zoom;
      EXPECT_GT(c.ybegin + c.pictureextent(c.bottom - c.top), *row) << zoom;
      EXPECT_TRUE(statusis("UNDO PENCIL"));
    });
    backend.key(REDO).idle(10);
    backend.move(300, 200).idle(5).type(zoom[0] == '+' ? "--" : zoom[0] == '-' ? "+" : "").idle(10);
  }
  // A STRETCH undone keeps the view's place.
  backend.move(300, 200).wheel(-10).idle(10).check([at] { *at = runningcanvas()->ybegin; });
  item(EDITKEY, 3);  // STRETCH: 2400 x 2400
  backend.key(UNDO).idle(10).check([at] {
    const Canvas& c = *runningcanvas();
    EXPECT_EQ(c.height(), 1200u);
    EXPECT_GT(*at, 0u);
    EXPECT_EQ(c.ybegin, *at);
  });
  finish();
}

}  // namespace
