#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/program.h"
#include "platform/headless.h"
#include "sdl/sdl_backend.h"
#include "store/diskbuffer.h"
#include "support/testsupport.h"

namespace {

// The window backend with a script: `step` runs at each poll of the program
// with the poll's number, before the window's events are handled. The
// keep-alive pumps of drawing and delays are not polls and run no step.
class ScriptedWindow : public SdlBackend {
 public:
  void pump(bool wantkey, bool idle) override {
    step(polls++);
    SdlBackend::pump(wantkey, idle);
  }
  void keepalive() override { SdlBackend::pump(false, false); }

  std::function<void(int)> step;
  int polls = 0;
};

void pushtext(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
  SDL_PushEvent(&event);
}

void pushquit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

// Runs the whole program in its window until `end` is called at the first
// poll of the main loop, with a live picture store that only the way out may
// remove. The first poll is the wait on the logo screen, passed by a key.
void runwindowprogram(void (*end)()) {
  ScriptedWindow window;
  if (!window.isopen()) std::_Exit(3);
  startplatform(&window);
  DiskBuffer store(1000);
  window.step = [&](int poll) {
    if (poll == 0) pushtext(" ");
    if (poll == 1) end();
  };
  pixramain();
}

class WindowProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
  void SetUp() override { DiskBuffer::resetcounters(); }
  TempDir dir;
};

TEST_F(WindowProgramTest, ClosingTheWindowEndsWithStatusZeroAndNoSwapFile) {
  EXPECT_EXIT(runwindowprogram(pushquit), ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(swapfiles().empty());
}

// The window leaves the signals to the program, which ends by the signal
// after removing its swap files.
TEST_F(WindowProgramTest, ASigtermEndsItByTheSignalWithNoSwapFile) {
  EXPECT_EXIT(runwindowprogram([] { raise(SIGTERM); }), ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_TRUE(swapfiles().empty());
}

}  // namespace
