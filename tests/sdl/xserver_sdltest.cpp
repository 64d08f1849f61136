// The real program in its window on a virtual X server. It starts where the
// address space is limited, without an OpenGL context. Ended from outside in
// every way that does not go through EXIT (each signal that ends a process
// by default, the X server going away, the window killed by another client),
// it leaves the directory as it found it: no swap file, no temporary file.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/testsupport.h"
#include "support/xserver.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// How long a step of the program may take before it counts as stuck: far
// beyond what a start or an ending takes even on a machine loaded with other
// tests, since every wait below ends as soon as its condition holds.
constexpr auto STUCK = 60s;

// Waits for the process to end; a process that does not is killed, and -1
// returned.
int waitforend(pid_t pid) {
  int status = 0;
  for (const auto end = std::chrono::steady_clock::now() + STUCK;
       std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(10ms)) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

bool directoryempty() {
  return fs::is_empty(fs::current_path());
}

// The program started in the current directory and passed its logo, with its
// swap files made; -1 when it did not get there. `addressspace`, when not 0,
// limits its address space to that many bytes.
pid_t startprogram(const XServer& x, rlim_t addressspace = 0, const std::string& state = {}) {
  // No core file is written by the signals that would dump one, and the
  // sanitizers, when built in, leave the fault signals and the leaks of an
  // ending from inside a library alone.
  const rlimit nocore = {0, 0};
  setrlimit(RLIMIT_CORE, &nocore);
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string sanitizer = std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") +
                                ":detect_leaks=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0"
                                ":handle_abort=0:handle_sigill=0";
  rlimit unlimited = {};
  getrlimit(RLIMIT_AS, &unlimited);
  const rlimit limited = {addressspace, addressspace};
  if (addressspace != 0) setrlimit(RLIMIT_AS, &limited);
  std::vector<std::string> env = {x.display(), sanitizer};
  if (!state.empty()) env.push_back("XDG_STATE_HOME=" + state);
  const pid_t pid = spawn({PIXRA_PROGRAM}, env);
  setrlimit(RLIMIT_AS, &unlimited);
  if (pid < 0) return -1;
  // The key goes to the window under the pointer, in the middle of the
  // screen, once the window is there; until then it is lost. The wait ends
  // when the swap files are there or the program has ended.
  const auto end = std::chrono::steady_clock::now() + STUCK;
  for (int i = 0; swapfiles().empty(); ++i) {
    siginfo_t info = {};
    if (std::chrono::steady_clock::now() >= end ||
        waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return -1;
    }
    if (i % 5 == 0) runcommand({"xdotool", "key", "space"}, {x.display()});
    std::this_thread::sleep_for(10ms);
  }
  return pid;
}

// How an ending is made from outside, and the status it must give.
struct Ending {
  std::string name;
  int signal;       // sent to the program, or 0
  bool killwindow;  // another client kills the window
  bool stopserver;  // the X server goes away
  int killedby;     // the signal that ends the program, or 0
  int status;       // else its exit status
  int after = 0;    // sent a moment later, to a program that must still run
};

std::string signalname(int sig) {
  const char* name = sigabbrev_np(sig);
  return name != nullptr ? std::string("SIG") + name : "signal " + std::to_string(sig);
}

std::vector<Ending> endings() {
  std::vector<Ending> all;
  for (const int sig : {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,  SIGABRT,   SIGBUS,  SIGFPE,
                        SIGUSR1, SIGSEGV, SIGUSR2, SIGALRM, SIGTERM,  SIGSTKFLT, SIGXCPU, SIGVTALRM,
                        SIGPROF, SIGIO,   SIGPWR,  SIGSYS,  SIGRTMIN, SIGRTMAX}) {
    all.push_back({signalname(sig), sig, false, false, sig, 0});
  }
  all.push_back({"SIGPIPE, ignored", SIGPIPE, false, false, SIGTERM, 0, SIGTERM});
  all.push_back({"the window killed by another client", 0, true, false, 0, 1});
  all.push_back({"the X server gone", 0, false, true, 0, 1});
  return all;
}

class XServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!onpath("Xvfb") || !onpath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  }
};

TEST_F(XServerTest, EveryEndingFromOutsideRemovesTheSwapFiles) {
  for (const Ending& e : endings()) {
    // A directory of its own for each ending: a swap file one of them left
    // would otherwise look like the next program's, which would then be
    // ended before it had made its own.
    TempDir dir;
    XServer x;
    ASSERT_TRUE(x.up()) << "no virtual X server";
    const pid_t pid = startprogram(x);
    ASSERT_GT(pid, 0) << e.name << ": the program did not reach its main screen, the X server "
                      << (x.running() ? "runs" : "has gone");
    if (e.signal != 0) kill(pid, e.signal);
    if (e.after != 0) {
      std::this_thread::sleep_for(200ms);
      EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << e.name << " ended the program";
      kill(pid, e.after);
    }
    if (e.killwindow) {
      EXPECT_EQ(runcommand({"xdotool", "search", "--name", "Pixra$", "windowkill"}, {x.display()}),
                0);
    }
    if (e.stopserver) x.stop();
    const int status = waitforend(pid);
    ASSERT_NE(status, -1) << e.name << ": the program did not end";
    if (e.killedby != 0) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == e.killedby) << e.name;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == e.status) << e.name;
    }
    EXPECT_TRUE(directoryempty()) << e.name << " left " << swapfiles().size() << " swap files";
  }
}

// Whether a window named `name` (a regular expression) comes within STUCK;
// `key`, when given, is typed now and then meanwhile.
bool windownamed(const XServer& x, const std::string& name, const char* key = nullptr) {
  int tries = 0;
  for (const auto end = std::chrono::steady_clock::now() + STUCK;
       std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(10ms)) {
    if (runcommand({"xdotool", "search", "--name", name}, {x.display()}) == 0) return true;
    if (key != nullptr && tries++ % 10 == 0) runcommand({"xdotool", "key", key}, {x.display()});
  }
  return false;
}

// The window's title names the picture, marked once a flip changed it.
TEST_F(XServerTest, TheTitleNamesThePictureAndMarksItsChanges) {
  TempDir dir;
  XServer x;
  ASSERT_TRUE(x.up());
  const pid_t pid = startprogram(x);
  ASSERT_GT(pid, 0) << "the program did not reach its main screen";
  // The main screen names the window once the logo is passed.
  EXPECT_TRUE(windownamed(x, "^noname\\.bmp - 1x - Pixra$", "space"));
  runcommand({"xdotool", "key", "alt+i"}, {x.display()});
  std::this_thread::sleep_for(300ms);
  runcommand({"xdotool", "key", "Down", "Down", "Return"}, {x.display()});
  EXPECT_TRUE(windownamed(x, "^\\*noname\\.bmp - 1x - Pixra$"));
  kill(pid, SIGTERM);
  EXPECT_NE(waitforend(pid), -1);
  EXPECT_TRUE(directoryempty());
}

// The window is made without OpenGL, whose driver crashed at start-up under
// such a limit (as on some shared hosts) and was the slowest part of it.
TEST_F(XServerTest, StartsUnderATightAddressSpaceLimitWithoutOpenGl) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit";
#endif
  TempDir dir;
  XServer x;
  ASSERT_TRUE(x.up());
  const pid_t pid = startprogram(x, rlim_t{2'000'000} * 1024);
  ASSERT_GT(pid, 0) << "the program did not reach its main screen";
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  const std::string mapped((std::istreambuf_iterator<char>(maps)), {});
  EXPECT_EQ(mapped.find("libGL"), std::string::npos) << "an OpenGL library is loaded";
  kill(pid, SIGTERM);
  EXPECT_NE(waitforend(pid), -1);
  EXPECT_TRUE(directoryempty());
}

// The root window's pixel (x, y) as 0xRRGGBB, from a capture of the 800 x
// 600 display; -1 when there is none.
long rootpixel(const XServer& x, int px, int py) {
  const fs::path shot = fs::current_path() / "shot.rgb";
  if (runcommand({"import", "-window", "root", "-depth", "8", "rgb:" + shot.string()},
                 {x.display()}) != 0) {
    return -1;
  }
  std::ifstream in(shot, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  fs::remove(shot);
  const size_t at = (static_cast<size_t>(py) * 800 + static_cast<size_t>(px)) * 3;
  if (bytes.size() < at + 3) return -1;
  return static_cast<long>(static_cast<uint8_t>(bytes[at])) << 16 |
         static_cast<long>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
         static_cast<uint8_t>(bytes[at + 2]);
}

// The screen is shown whole without a window manager: in a window made
// smaller than 640 x 480, scaled down to fit; in full screen, over the whole
// display. The status bar's grey lies where the screen's bottom is shown, and
// the bars above and below are black.
TEST_F(XServerTest, ShowsTheScreenWholeInASmallWindowAndInFullScreenWithoutAWindowManager) {
  if (!onpath("import")) GTEST_SKIP() << "needs ImageMagick's import";
  constexpr long GREY = 0xAAAAAA;
  TempDir dir;
  XServer x;
  ASSERT_TRUE(x.up());
  const pid_t pid = startprogram(x);
  ASSERT_GT(pid, 0) << "the program did not reach its main screen";
  // The logo may still be up: a key passes it.
  runcommand({"xdotool", "key", "space"}, {x.display()});
  ASSERT_EQ(runcommand({"xdotool", "search", "--name", "Pixra$", "windowmove", "%@", "0", "0",
                        "windowsize", "%@", "500", "400"},
                       {x.display()}),
            0);
  // The 500 x 375 letterbox starts 12 rows down; screen row 470 is row 379.
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(rootpixel(x, 250, 379), GREY);
  EXPECT_EQ(rootpixel(x, 250, 5), 0);
  // Without a window manager the keys go to the window under the pointer.
  ASSERT_EQ(runcommand({"xdotool", "mousemove", "250", "200", "key", "F11"}, {x.display()}), 0);
  // At 1x in the middle of the 800 x 600 display.
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(rootpixel(x, 80 + 320, 60 + 470), GREY);
  EXPECT_EQ(rootpixel(x, 80 + 320, 30), 0);
  kill(pid, SIGTERM);
  EXPECT_NE(waitforend(pid), -1);
  EXPECT_TRUE(directoryempty());
}

// With a change not saved (a flip), every ending from outside keeps the
// session: its record and, moved there from the current directory, its swap
// files and history file. SIGKILL leaves the record, and the files where
// they were, for the next start.
TEST_F(XServerTest, EveryEndingFromOutsideWithAChangeKeepsTheSession) {
  std::vector<Ending> all = endings();
  all.push_back({"SIGKILL", SIGKILL, false, false, SIGKILL, 0});
  for (const Ending& e : all) {
    TempDir dir;
    const std::string state = dir.path() + "/state";
    XServer x;
    ASSERT_TRUE(x.up()) << "no virtual X server";
    const pid_t pid = startprogram(x, 0, state);
    ASSERT_GT(pid, 0) << e.name << ": the program did not reach its main screen";
    ASSERT_TRUE(windownamed(x, "^noname\\.bmp - 1x - Pixra$", "space")) << e.name;
    // FLIP VERT from the IMAGE menu, chosen again should a loaded machine
    // have lost the keys before the menu was open.
    bool flipped = false;
    for (const auto end = std::chrono::steady_clock::now() + STUCK;
         !flipped && std::chrono::steady_clock::now() < end;) {
      runcommand({"xdotool", "key", "alt+i"}, {x.display()});
      std::this_thread::sleep_for(500ms);
      runcommand({"xdotool", "key", "Down", "Down", "Return"}, {x.display()});
      for (int i = 0; i < 100 && !flipped; i++, std::this_thread::sleep_for(20ms)) {
        flipped = runcommand({"xdotool", "search", "--name", "^\\*noname\\.bmp - 1x - Pixra$"},
                             {x.display()}) == 0;
      }
      if (!flipped) runcommand({"xdotool", "key", "Escape"}, {x.display()});
    }
    ASSERT_TRUE(flipped) << e.name;
    if (e.signal != 0) kill(pid, e.signal);
    if (e.after != 0) {
      std::this_thread::sleep_for(200ms);
      kill(pid, e.after);
    }
    if (e.killwindow) {
      runcommand({"xdotool", "search", "--name", "Pixra$", "windowkill"}, {x.display()});
    }
    if (e.stopserver) x.stop();
    ASSERT_NE(waitforend(pid), -1) << e.name << ": the program did not end";
    const fs::path sessions = fs::path(state) / "pixra" / "sessions";
    ASSERT_TRUE(fs::exists(sessions)) << e.name;
    int kept = 0;
    for (const auto& session : fs::directory_iterator(sessions)) {
      ++kept;
      EXPECT_TRUE(fs::exists(session.path() / "record")) << e.name;
      int files = 0;
      for (const auto& f : fs::directory_iterator(session.path())) {
        files += f.path().extension() == ".swp" || f.path().extension() == ".und";
      }
      if (e.signal == SIGKILL) {
        EXPECT_EQ(files, 0) << e.name << ": the files stay where they were";
        EXPECT_FALSE(swapfiles().empty()) << e.name;
      } else {
        EXPECT_GE(files, 2) << e.name << ": the picture's swap file and the history file";
        EXPECT_TRUE(swapfiles().empty()) << e.name << " left swap files in the directory";
      }
    }
    EXPECT_EQ(kept, 1) << e.name;
  }
}

}  // namespace
