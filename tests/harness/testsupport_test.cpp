#include "support/testsupport.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/graphics.h"
#include "support/child.h"

namespace {

namespace fs = std::filesystem;

// One picture of every drawing operation, compared with its committed reference.
void drawprimitives() {
  setfillstyle(1, 1);
  bar(10, 10, 200, 120);
  setcolor(14);
  rectangle(20, 20, 190, 110);
  setcolor(12);
  line(0, 479, 639, 0);
  line(320, 0, 330, 479);
  setcolor(15);
  setfillstyle(1, 2);
  fillellipse(400, 300, 120, 60);
  // Reaches past the top and right edges (x up to 680, y down to -30), so the reference also
  // covers clipping.
  fillellipse(600, 50, 80, 80);
  for (int i = 0; i < 16; ++i) putpixel(300 + i, 200, i);
}

TEST(TestSupport, ScreenMatchesItsReference) {
  HeadlessBackend backend;
  startplatform(&backend);
  drawprimitives();
  EXPECT_TRUE(screenmatches("graphics_primitives"));
}

TEST(TestSupport, MismatchNamesThePixelAndLeavesThePicture) {
  HeadlessBackend backend;
  startplatform(&backend);
  drawprimitives();
  // No primitive touches (5, 7), so this colour makes exactly one pixel differ.
  putpixel(5, 7, 9);
  const ::testing::AssertionResult result = screenmatches("graphics_primitives");
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("1 pixels differ"), std::string::npos);
  EXPECT_NE(std::string(result.message()).find("(5, 7)"), std::string::npos);
  const fs::path actual =
      fs::read_symlink("/proc/self/exe").parent_path() / "graphics_primitives.actual.bmp";
  EXPECT_TRUE(fs::exists(actual));
  fs::remove(actual);
}

TEST(TestSupport, TempDirIsTheCurrentDirectoryUntilRemoved) {
  HeadlessBackend backend;
  startplatform(&backend);
  const fs::path before = fs::current_path();
  std::string path;
  {
    TempDir dir;
    path = dir.path();
    EXPECT_EQ(fs::current_path(), fs::path(path));
    mkdir("sub", 0755);
    std::ofstream("sub/file") << "x";
  }
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_FALSE(fs::exists(path));
}

// A test that takes its own rights away on a directory, as the tests of
// refusals do, and fails before it gives them back: the directory still goes,
// also for a user other than the super-user.
TEST(TestSupport, TempDirRemovesDirectoriesLeftWithoutRights) {
  // The child can give up its user id for good and fail in its own way without disturbing the test
  // process.
  const pid_t child = fork();
  if (child == 0) {
    // The super-user ignores permission bits, so the removal would prove nothing with those rights
    // kept.
    if (geteuid() == 0 && setuid(65534) != 0) std::_Exit(2);
    std::string path;
    {
      TempDir dir;
      path = dir.path();
      // Rights go from the inside out: with "shut" closed first, "shut/inner" could no longer be
      // reached.
      const bool made = mkdir("shut", 0755) == 0 && mkdir("shut/inner", 0755) == 0 &&
                        std::ofstream("shut/inner/file") << "x" && chmod("shut/inner", 0) == 0 &&
                        chmod("shut", 0) == 0 && chmod(".", 0500) == 0;
      if (!made) std::_Exit(3);
    }
    // A failure recorded in the child is unknown to the parent, so it travels as the exit status,
    // and _Exit keeps the child from running the remaining tests.
    std::_Exit(fs::exists(path) || ::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A child waiting for a word that its test never sends is ended with the
// guard; a reader whose writer ended without a word sees the end at once.
TEST(TestSupport, AChildLeftWaitingEndsWithItsGuard) {
  pid_t waiting = -1;
  {
    TestPipe word;
    ASSERT_TRUE(word.ok());
    waiting = fork();
    ASSERT_GE(waiting, 0);
    if (waiting == 0) {
      word.reader();
      std::_Exit(word.receive() ? 0 : 1);
    }
    ChildGuard guard(waiting);
    word.writer();
  }
  EXPECT_EQ(kill(waiting, 0), -1);
  EXPECT_EQ(errno, ESRCH) << "the child still runs";

  TestPipe silent;
  ASSERT_TRUE(silent.ok());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    silent.writer();
    std::_Exit(0);
  }
  ChildGuard guard(child);
  silent.reader();
  EXPECT_FALSE(silent.receive());
  EXPECT_EQ(guard.wait(), 0);
}

TEST(TestSupport, SwapFilesAreListedByName) {
  HeadlessBackend backend;
  startplatform(&backend);
  TempDir dir;
  // Made out of order, and with a lower-case name that the listing leaves out.
  for (const char* name : {"Pixra01.swp", "Pixra00.swp", "pixra02.swp", "Pixra03.txt", "x.swp"}) {
    std::ofstream(name) << "x";
  }
  EXPECT_EQ(swapfiles(), (std::vector<std::string>{"Pixra00.swp", "Pixra01.swp"}));
}

}  // namespace
