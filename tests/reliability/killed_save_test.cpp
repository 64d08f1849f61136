// A save written in place (the file has a second hard link) that SIGKILL
// ends, then the next start: the file is wholly its old bytes or wholly the
// new ones, byte for byte, under both its names, and no record of the save
// is left. The kill comes at random moments of a child's save, and just
// before each call by which a save changes a file, through a library
// preloaded into a program that saves (killpoint.cpp, inplacesave.cpp).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "safewrite/replacingfile.h"
#include "safewrite/saverepair.h"
#include "support/child.h"
#include "support/spawn.h"
#include "support/testfiles.h"
#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace {

// Random moments: enough tries that a write in place without its record
// leaves a mixture in several of them.
constexpr int TRIES = 24;
constexpr size_t OLD_SIZE = 6 << 20;
// The kill-point program's sizes, small enough for a few dozen calls.
constexpr size_t SMALL_OLD_SIZE = 600000;
// Far more calls than a save of the kill-point program makes.
constexpr int MOST_CALLS = 200;

class KilledSave : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_STATE_HOME", state.path().c_str(), 1); }
  void TearDown() override { unsetenv("XDG_STATE_HOME"); }

  // The old file pic.bmp, with a second link.
  static void oldfile(const std::string& old) {
    fs::remove("pic.bmp");
    fs::remove("pic.bmp.twin");
    writefile("pic.bmp", old);
    fs::create_hard_link("pic.bmp", "pic.bmp.twin");
  }

  // The next start's repair, and what it said.
  std::string repair() {
    testing::internal::CaptureStderr();
    repaircutsaves();
    return testing::internal::GetCapturedStderr();
  }

  // After the repair the file is whole, old or new, under both names, and
  // no record is left; whether it is the new one.
  bool whole(const std::string& old, const std::string& fresh, const std::string& what) {
    const std::string said = repair();
    const std::string now = contents("pic.bmp");
    EXPECT_TRUE(now == old || now == fresh)
        << what << ": " << now.size() << " bytes, neither the old file nor the new one";
    EXPECT_TRUE(contents("pic.bmp.twin") == now) << what;
    const fs::path records = state.path() + "/pixra/saves";
    EXPECT_TRUE(!fs::exists(records) || fs::is_empty(records)) << what << ": a record is left";
    if (said.find("its earlier bytes are put back") != std::string::npos) {
      EXPECT_TRUE(now == old) << what;
    }
    return now == fresh;
  }

  TempDir state;
  TempDir dir;
};

// The child's save of `fresh` over pic.bmp: a byte on the pipe once the new
// bytes are gathered and the commit begins, and one when it ended.
[[noreturn]] void savechild(const std::string& fresh, const TestPipe& pipe) {
  ReplacingFile file;
  if (!file.open("pic.bmp") ||
      !file.write(reinterpret_cast<const uint8_t*>(fresh.data()), fresh.size()))
    std::_Exit(2);
  pipe.send();
  const bool committed = file.commit();
  pipe.send();
  std::_Exit(committed ? 0 : 3);
}

// The commit's length in microseconds, timed on a save that runs to its end.
long committime(const std::string& fresh) {
  TestPipe pipe;
  const pid_t child = fork();
  if (child == 0) {
    pipe.writer();
    savechild(fresh, pipe);
  }
  ChildGuard guard(child);
  pipe.reader();
  if (!pipe.receive()) return 0;
  const auto start = std::chrono::steady_clock::now();
  if (!pipe.receive()) return 0;
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

TEST_F(KilledSave, AtRandomMomentsLeavesTheOldOrTheNewFileWhole) {
  // A longer file and a shorter one than the old.
  const std::string fresh[] = {pattern(8 << 20, 'A'), pattern(3 << 20, 'A')};
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const std::string old = pattern(OLD_SIZE, 'a');
  long spans[2];
  for (int i = 0; i < 2; ++i) {
    oldfile(old);
    spans[i] = committime(fresh[i]) * 5 / 4;
    ASSERT_GT(spans[i], 0);
  }
  int news = 0;
  for (int i = 0; i < TRIES; ++i) {
    const std::string& bytes = fresh[i % 2];
    oldfile(old);
    const long delay = std::uniform_int_distribution<long>(0, spans[i % 2])(random);
    TestPipe pipe;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      pipe.writer();
      savechild(bytes, pipe);
    }
    ChildGuard guard(child);
    pipe.reader();
    ASSERT_TRUE(pipe.receive());
    usleep(static_cast<useconds_t>(delay));
    kill(child, SIGKILL);
    guard.wait();
    news += whole(old, bytes, "killed " + std::to_string(delay) + " us into the commit") ? 1 : 0;
  }
  std::printf("[          ] commits of about %ld and %ld us: %d of %d tries left the new file\n",
              spans[0] * 4 / 5, spans[1] * 4 / 5, news, TRIES);
}

TEST_F(KilledSave, AtEachCallThatChangesAFileLeavesTheOldOrTheNewFileWhole) {
  for (const size_t newsize : {900000, 300000}) {
    const std::string fresh = pattern(newsize, 'A');
    const std::string old = pattern(SMALL_OLD_SIZE, 'a');
    int at = 1;
    for (; at < MOST_CALLS; ++at) {
      oldfile(old);
      const pid_t pid = spawnpreloaded(PIXRA_KILL_POINT,
                                       {PIXRA_SAVE_IN_PLACE, "pic.bmp", std::to_string(newsize)},
                                       {"PIXRA_KILL_AT=" + std::to_string(at)});
      ASSERT_GT(pid, 0);
      ChildGuard guard(pid);
      const int status = guard.wait();
      const std::string what =
          std::to_string(newsize) + " bytes, killed at call " + std::to_string(at);
      if (WIFEXITED(status)) {
        ASSERT_EQ(WEXITSTATUS(status), 0) << what;
        EXPECT_TRUE(contents("pic.bmp") == fresh) << "the save that ran to its end";
        break;
      }
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << what;
      whole(old, fresh, what);
    }
    EXPECT_LT(at, MOST_CALLS) << "the save never ran to its end";
    std::printf("[          ] %zu bytes over %zu: killed at each of %d calls\n", newsize,
                SMALL_OLD_SIZE, at - 1);
  }
}

}  // namespace
