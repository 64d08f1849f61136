#include "safewrite/temporaryfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/shutdown.h"
#include "support/testfiles.h"
#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> entries() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class TemporaryFileTest : public ::testing::Test {
 protected:
  TempDir dir;
};

// Both kinds take the target's place with their bytes, readable and
// writable by their owner alone whatever the umask, and leave nothing else;
// an unnamed one is never seen before that.
TEST_F(TemporaryFileTest, EachKindReplacesItsTargetPrivateAndLeavesNothingElse) {
  const mode_t mask = umask(0277);
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named);
    std::ofstream("pic.bmp") << "old";
    TemporaryFile file;
    ASSERT_TRUE(named ? file.opennamed(".", "pic.bmp") : file.open(".", "pic.bmp"));
    EXPECT_EQ(entries().size(), named || !offersunnamedfiles() ? 2u : 1u);
    ASSERT_EQ(write(file.fd(), "new", 3), 3);
    ASSERT_TRUE(file.replace("pic.bmp"));
    EXPECT_EQ(file.fd(), -1);
    EXPECT_EQ(contents("pic.bmp"), "new");
    EXPECT_EQ(fs::status("pic.bmp").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(entries(), std::vector<std::string>{"pic.bmp"});
  }
  umask(mask);
}

// A named temporary file goes however its owner or the program ends, also
// by a signal; a name
// longer than a directory entry may be is shortened for it.
TEST_F(TemporaryFileTest, ANamedFileIsRemovedOnEveryWayOut) {
  const std::string longstem(300, 's');
  const struct {
    const char* way;
    std::function<void(TemporaryFile&)> out;
    int signal;  // the signal that ends the process, or 0
  } ways[] = {
      {"discarded", [](TemporaryFile& file) { file.discard(); }, 0},
      {"destroyed", [](TemporaryFile&) {}, 0},
      {"at a quit of the program", [](TemporaryFile&) { quitprogram(0); }, 0},
      {"at an exit", [](TemporaryFile&) { std::exit(0); }, 0},
      {"at SIGTERM", [](TemporaryFile&) { raise(SIGTERM); }, SIGTERM},
      {"at SIGHUP", [](TemporaryFile&) { raise(SIGHUP); }, SIGHUP},
  };
  for (const auto& w : ways) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      catchendings();
      {
        TemporaryFile file;
        if (!file.opennamed(".", longstem) || entries().size() != 1) std::_Exit(2);
        w.out(file);
      }
      std::_Exit(0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    if (w.signal != 0) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == w.signal) << w.way;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << w.way;
    }
    EXPECT_EQ(entries(), std::vector<std::string>{}) << w.way;
  }
}

}  // namespace
