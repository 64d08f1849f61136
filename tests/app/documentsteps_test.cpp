// NEW and OPEN as steps of the undo history: undo gives back the picture that
// was there with its name, size and view, and redo goes forward again; a
// failed OPEN is no step. The window's title names the picture and marks its
// changes not saved.

#include <memory>
#include <string>

#include "app/mainscreen.h"
#include "apptest.h"
#include "dialogs/filechooser.h"
#include "platform/keyboard.h"
#include "store/buffer.h"

namespace {

constexpr int UNDO = 26;
constexpr int REDO = 25;

// A name as the file chooser gives it, in the current directory.
std::string chosen(const std::string& name) {
  return name == "noname.bmp" ? name : CURDIR + "/" + name;
}

// The screen above the status bar, which says what was done.
struct Shown {
  Screen shown;
  bool operator==(const Shown& other) const {
    for (int y = 0; y < 462; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (shown.pixels[y][x] != other.shown.pixels[y][x]) return false;
      }
    }
    return true;
  }
  static Shown now() { return {screen()}; }
};

class DocumentStepsTest : public AppTest {
 protected:
  // What the screen, the name box, the picture's size and the status bar are
  // after the script so far.
  void expect(const std::shared_ptr<Shown>& shown, const std::string& name, uint32_t w, uint32_t h,
              const char* status) {
    settle().check([=] {
      const Canvas& c = *runningcanvas();
      EXPECT_TRUE(Shown::now() == *shown) << status;
      EXPECT_TRUE(nameboxshows(chosen(name))) << status;
      EXPECT_EQ(c.buffer()->width, w) << status;
      EXPECT_EQ(c.buffer()->height, h) << status;
      EXPECT_TRUE(statusis(status)) << status;
    });
  }
  std::shared_ptr<Shown> look() {
    auto shown = std::make_shared<Shown>();
    settle().check([shown] { *shown = Shown::now(); });
    return shown;
  }
  void titleis(const std::string& title) {
    settle().check([this, title] { EXPECT_EQ(backend.title(), title); });
  }
};

// NEW, its save cancelled or done, is undone to the picture before it with
// its name, and redone to the cleared picture with the name NEW gave it.
TEST_F(DocumentStepsTest, NewIsUndoneAndRedone) {
  for (const bool saved : {false, true}) {
    const std::string name = saved ? "kept.bmp" : "noname.bmp";
    saveas("mine.bmp");
    dot(100, 100);
    const auto drawn = look();
    item(FILEKEY, 1);
    if (saved) {
      choose(name);
    } else {
      backend.key(27);
    }
    settle().check([] { EXPECT_EQ(getpixel(100, 100), 15); });
    const auto cleared = look();
    backend.key(UNDO);
    expect(drawn, "mine.bmp", 400, 400, "UNDO NEW");
    backend.key(REDO);
    expect(cleared, name, 400, 400, "REDO NEW");
    backend.key(UNDO);
    expect(drawn, "mine.bmp", 400, 400, "UNDO NEW");
    backend.key(UNDO);
    settle().check([] { EXPECT_EQ(getpixel(100, 100), 15) << "the dot undone"; });
  }
  quit();
  run();
}

// OPEN is undone to the picture before it, of another size, with its name,
// its view and its scroll bars, and redone to the picture opened; an OPEN
// that fails is no step.
TEST_F(DocumentStepsTest, OpenIsUndoneToThePictureBeforeItAndAFailedOpenIsNoStep) {
  writepicture("wide.bmp", 1000, 300, [](int x, int) { return x % 7 == 0 ? 4 : 15; });
  writepicture("small.bmp", 120, 80, [](int, int) { return 2; });
  writefile("broken.bmp", "BM not a picture");
  open("wide.bmp");
  backend.move(617, 452).press().idle(100).release().idle(5).move(300, 300);
  dot(200, 100);
  const auto before = look();
  static uint32_t scrolled = 0;
  backend.check([] {
    scrolled = runningcanvas()->xbegin;
    EXPECT_GT(scrolled, 0u);
  });
  open("small.bmp");
  const auto opened = look();
  open("broken.bmp").key(27);
  settle();
  backend.key(UNDO);
  settle().check([] {
    EXPECT_TRUE(statusis("UNDO OPEN"));
    EXPECT_EQ(runningcanvas()->xbegin, scrolled);
    EXPECT_TRUE(nameboxshows(chosen("wide.bmp")));
  });
  expect(before, "wide.bmp", 1000, 300, "UNDO OPEN");
  backend.key(REDO);
  expect(opened, "small.bmp", 120, 80, "REDO OPEN");
  backend.check([] { EXPECT_EQ(runningcanvas()->xbegin, 0u); });
  quit();
  run();
}

// A view given back by the undo or redo of OPEN and NEW, kept at another
// zoom, is clamped as any scroll is at the zoom of the moment: at 1x the
// view goes no further than to show the picture's last column.
TEST_F(DocumentStepsTest, AViewGivenBackAcrossAZoomChangeStaysWithinThePicture) {
  writepicture("wide.bmp", 1000, 300, [](int x, int) { return x % 7 == 0 ? 4 : 15; });
  writepicture("small.bmp", 120, 80, [](int, int) { return 2; });
  for (const bool opens : {true, false}) {
    SCOPED_TRACE(opens ? "OPEN" : "NEW");
    open("wide.bmp");
    // At 8x with the pointer near the view's right edge the view begins
    // beyond where it can at 1x.
    backend.move(600, 100).key('+').key('+').key('+');
    settle().check([] { EXPECT_GT(runningcanvas()->xbegin, 1000u - 570u); });
    if (opens) {
      open("small.bmp");
    } else {
      item(FILEKEY, 1);
      backend.key(27);
    }
    backend.key('1');
    backend.key(UNDO);
    settle().check([] { EXPECT_EQ(runningcanvas()->xbegin, 1000u - 570u); });
    backend.key(REDO).key(UNDO);
    settle().check([] { EXPECT_EQ(runningcanvas()->xbegin, 1000u - 570u); });
  }
  quit();
  run();
}

// The title names the picture without its directory, marked while it has
// changes not saved: a step done, undone or redone marks it; SAVE, SAVE AS,
// OPEN and NEW take the mark off; what changes nothing leaves it.
TEST_F(DocumentStepsTest, TheTitleNamesThePictureAndMarksChangesNotSaved) {
  writepicture("other.bmp", 50, 50, [](int, int) { return 4; });
  titleis("noname.bmp - 1x - Pixra");
  dot(100, 100);
  titleis("*noname.bmp - 1x - Pixra");
  saveas("first.bmp");
  titleis("first.bmp - 1x - Pixra");
  choosetool(TOOL_SELECT).move(60, 60).press().move(80, 80).release();
  titleis("first.bmp - 1x - Pixra");
  backend.key(UNDO);
  titleis("*first.bmp - 1x - Pixra");
  save();
  titleis("first.bmp - 1x - Pixra");
  backend.key(REDO);
  titleis("*first.bmp - 1x - Pixra");
  item(FILEKEY, 1).key(27);
  titleis("noname.bmp - 1x - Pixra");
  item(IMAGEKEY, 2);  // a flip
  titleis("*noname.bmp - 1x - Pixra");
  open("other.bmp");
  titleis("other.bmp - 1x - Pixra");
  open("missing.bmp").key(27);
  titleis("other.bmp - 1x - Pixra");
  backend.key(UNDO);
  titleis("*noname.bmp - 1x - Pixra");
  quit();
  run();
}

}  // namespace
