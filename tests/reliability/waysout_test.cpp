// Every way out of the program leaves no swap file behind: EXIT, the X
// button, the window closed in each modal loop, SIGTERM and SIGINT. After
// "ERROR:MEMORY" the program ends at once with status 1 and its swap files
// stay, as described.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "app/apptest.h"
#include "app/menus.h"
#include "app/texts.h"
#include "support/child.h"

namespace {

// While set, every allocation of the non-throwing array form fails, as the
// screen save areas of menus and boxes are made.
std::atomic<bool> failnothrow{false};

}  // namespace

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (failnothrow) return nullptr;
  try {
    return ::operator new[](size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

namespace {

// A failed expectation inside a child process stays there, so the checks of
// a run that ends the process report through its exit status.
void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "failed: %s\n", what);
  std::_Exit(2);
}

using Pixels = std::vector<uint8_t>;

Pixels screenpixels() {
  const uint8_t* first = &screen().pixels[0][0];
  return Pixels(first, first + SCREEN_WIDTH * SCREEN_HEIGHT);
}

// A modal loop to be in when the window closes: the script that leads there
// from the start and a check that the program is there.
struct Loop {
  const char* name;
  bool mouse;
  std::function<void(HeadlessBackend&)> enter;
  std::function<bool()> inside;
};

const auto nothing = [] { return true; };

// The main screen, past the logo.
void started(HeadlessBackend& b) {
  b.key(' ').idle(10);
}

Pixels before;

const Loop LOOPS[] = {
    {"the logo wait", true, [](HeadlessBackend&) {}, nothing},
    {"the wait after the mouse failed", false, [](HeadlessBackend&) {},
     [] { return AppTest::count(0, 0, 220, 18, 15) > 0; }},
    {"the main loop", true, started, nothing},
    {"a menu", true, [](HeadlessBackend& b) { started(b), b.key(AppTest::FILEKEY).idle(10); },
     [] { return AppTest::menushown(1, 22, 5, MENUS[MENU_FILE].texts); }},
    {"a message box", true,
     [](HeadlessBackend& b) { started(b), b.key(AppTest::HELPKEY).idle(10).key('a').idle(10); },
     [] { return AppTest::boxshows(100, 200, ABOUT_LINE); }},
    {"a hover tip", true,
     [](HeadlessBackend& b) {
       started(b);
       b.move(13, 241).idle(10).check([] { before = screenpixels(); }).idle(400);
     },
     [] { return screenpixels() != before; }},
    {"the file chooser", true,
     [](HeadlessBackend& b) { started(b), b.key(AppTest::FILEKEY).idle(10).key('o').idle(10); },
     [] { return AppTest::count(150, 100, 450, 350, 7) > 1000; }},
    {"the text tool", true,
     [](HeadlessBackend& b) {
       started(b);
       AppTest::choosetool(b, TOOL_TEXT).idle(10);
       b.click(200, 200).type("Hello");
     },
     nothing},
    {"a pencil drag", true,
     [](HeadlessBackend& b) {
       started(b);
       AppTest::choosetool(b, TOOL_PENCIL).idle(10);
       b.move(100, 100).press().move(150, 150).idle(10);
     },
     [] { return getpixel(125, 125) == 0; }},
    {"a rubber band", true,
     [](HeadlessBackend& b) {
       started(b);
       AppTest::choosetool(b, TOOL_LINE).idle(10);
       b.move(100, 100).press().move(300, 200).idle(10);
     },
     nothing},
    {"a selection", true,
     [](HeadlessBackend& b) {
       started(b);
       AppTest::choosetool(b, TOOL_SELECT).idle(10);
       b.move(100, 100).press().move(300, 200).idle(10);
     },
     nothing},
    {"a scroll drag", true,
     [](HeadlessBackend& b) { started(b), b.move(630, 40).press().move(630, 200).idle(10); },
     nothing},
    {"the resize drag", true,
     [](HeadlessBackend& b) {
       started(b), b.move(452, 423).idle(10).press().move(300, 300).idle(10);
     },
     nothing},
};

class WaysOut : public ::testing::Test {
 protected:
  void SetUp() override { DiskBuffer::resetcounters(); }
  TempDir dir;
};

// The program run in a child process by `script` on a fresh backend.
[[noreturn]] void runscript(bool mouse, const std::function<void(HeadlessBackend&)>& script) {
  HeadlessBackend b(mouse);
  startplatform(&b);
  script(b);
  std::exit(pixramain());
}

TEST_F(WaysOut, ExitAndTheXButton) {
  const struct {
    const char* name;
    std::function<void(HeadlessBackend&)> out;
  } ways[] = {
      {"EXIT", [](HeadlessBackend& b) { b.key(AppTest::FILEKEY).idle(10).key('e'); }},
      {"EXIT from the right-click menu",
       [](HeadlessBackend& b) { b.click(300, 470, 2).idle(10).key('e'); }},
      {"the X button", [](HeadlessBackend& b) { b.click(625, 10); }},
  };
  for (const auto& way : ways) {
    EXPECT_EXIT(runscript(true,
                          [&](HeadlessBackend& b) {
                            started(b);
                            b.check([] { require(!swapfiles().empty(), "the stores are there"); });
                            way.out(b);
                          }),
                ::testing::ExitedWithCode(0), "")
        << way.name;
    EXPECT_TRUE(swapfiles().empty()) << way.name;
  }
}

TEST_F(WaysOut, TheWindowClosedInEveryModalLoop) {
  for (const Loop& loop : LOOPS) {
    EXPECT_EXIT(runscript(loop.mouse,
                          [&](HeadlessBackend& b) {
                            loop.enter(b);
                            b.check([&] { require(loop.inside(), loop.name); }).closewindow();
                          }),
                ::testing::ExitedWithCode(0), "")
        << loop.name;
    EXPECT_TRUE(swapfiles().empty()) << loop.name;
  }
}

// The signal comes from outside while the program waits in its main loop,
// with its stores made.
TEST_F(WaysOut, SigtermAndSigint) {
  for (const int sig : {SIGTERM, SIGINT}) {
    TestPipe ready;
    ASSERT_TRUE(ready.ok());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ready.writer();
      runscript(true, [&](HeadlessBackend& b) {
        started(b);
        b.check([&] {
          require(!swapfiles().empty(), "the stores are there");
          require(ready.send(), "the parent is told");
          for (;;) pause();
        });
      });
    }
    ChildGuard guard(child);
    // Only the child holds the pipe's writing end, so a child that ends
    // before it tells is seen at once instead of waited for without end.
    ready.reader();
    ASSERT_TRUE(ready.receive()) << strsignal(sig) << ": the program did not reach its main loop";
    ASSERT_EQ(kill(child, sig), 0);
    const int status = guard.wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << strsignal(sig);
    EXPECT_TRUE(swapfiles().empty()) << strsignal(sig);
  }
}

TEST_F(WaysOut, AMemoryErrorEndsAtOnceAndLeavesTheSwapFiles) {
  EXPECT_EXIT(runscript(true,
                        [](HeadlessBackend& b) {
                          started(b);
                          b.check([] { failnothrow = true; }).key(AppTest::FILEKEY).idle(10);
                          b.check([] { require(false, "the menu opened without memory"); });
                        }),
              ::testing::ExitedWithCode(1), "");
  EXPECT_FALSE(swapfiles().empty());
}

}  // namespace
