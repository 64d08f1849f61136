#include "safewrite/replacingfile.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/quietthread.h"
#include "platform/shutdown.h"
#include "support/testfiles.h"
#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace {

size_t descriptors() {
  return static_cast<size_t>(
      std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

ino_t inode(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

class ReplacingFileTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_STATE_HOME", state.path().c_str(), 1); }
  void TearDown() override {
    unsetenv("XDG_STATE_HOME");
    fs::current_path(dir.path());
    for (const std::string& point : mounted) umount2(point.c_str(), MNT_DETACH);
  }

  // Whether no record of a write in place is left in the state directory.
  bool norecords() const {
    const fs::path records = state.path() + "/pixra/saves";
    return !fs::exists(records) || fs::is_empty(records);
  }

  // A small file system of its own at `point`; false where mounting is not
  // allowed.
  bool mounttmpfs(const std::string& point, const char* options) {
    fs::create_directory(point);
    if (mount("tmpfs", point.c_str(), "tmpfs", 0, options) != 0) return false;
    mounted.push_back(fs::absolute(point));
    return true;
  }

  // A file of `size` bytes with a second hard link, so that a save writes it
  // in place.
  std::string linkedfile(const std::string& path, size_t size) {
    const std::string old = pattern(size, 'a');
    std::ofstream(path, std::ios::binary) << old;
    fs::create_hard_link(path, path + ".twin");
    return old;
  }

  TempDir state;
  TempDir dir;
  std::vector<std::string> mounted;
};

// A write in place ends with the new bytes, at their length, or with the old
// ones put back when it is not committed, even after blocks of it reached
// the file.
TEST_F(ReplacingFileTest, AWriteInPlaceEndsWithTheNewBytesOrPutsTheOldOnesBack) {
  const struct {
    size_t oldsize;
    size_t newsize;
    bool commit;
  } cases[] = {{5000, 600000, true},    {600000, 5000, true}, {5000, 600000, false},
               {600000, 300000, false}, {0, 10, true},        {10, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.oldsize) + " -> " + std::to_string(c.newsize));
    const std::string old = linkedfile("pic.bmp", c.oldsize);
    const ino_t before = inode("pic.bmp");
    const std::string fresh = pattern(c.newsize, 'A');
    {
      ReplacingFile file;
      ASSERT_TRUE(file.open("pic.bmp"));
      ASSERT_TRUE(file.write(reinterpret_cast<const uint8_t*>(fresh.data()), fresh.size()));
      if (c.commit) {
        EXPECT_TRUE(file.commit());
      }
    }
    const std::string& expected = c.commit ? fresh : old;
    EXPECT_TRUE(contents("pic.bmp") == expected);
    EXPECT_TRUE(contents("pic.bmp.twin") == expected);
    EXPECT_EQ(inode("pic.bmp"), before);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);
    EXPECT_TRUE(norecords());
    fs::remove("pic.bmp");
    fs::remove("pic.bmp.twin");
  }
}

// A signal that ends the program in the middle of a write in place leaves
// the old bytes, as a failed write does: while the new bytes gather, and
// while they are copied over the old ones (a thread, started as the
// program's are, signals once the file has taken the new length).
TEST_F(ReplacingFileTest, AWriteInPlaceEndedByASignalPutsTheOldBytesBack) {
  const std::string fresh = pattern(16 << 20, 'A');
  for (const bool copying : {false, true}) {
    SCOPED_TRACE(copying ? "while the new bytes are copied" : "while they gather");
    const std::string old = linkedfile("pic.bmp", 300000);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      catchendings();
      ReplacingFile file;
      if (!file.open("pic.bmp") ||
          !file.write(reinterpret_cast<const uint8_t*>(fresh.data()), fresh.size()))
        std::_Exit(2);
      if (!copying) raise(SIGTERM);
      std::thread watcher;
      if (!startquietly(watcher, [&fresh] {
            while (fs::file_size("pic.bmp") != fresh.size()) {
            }
            kill(getpid(), SIGTERM);
          }))
        std::_Exit(4);
      file.commit();
      watcher.join();
      std::_Exit(3);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(contents("pic.bmp") == old);
    EXPECT_TRUE(contents("pic.bmp.twin") == old);
    EXPECT_TRUE(norecords());
    fs::remove("pic.bmp");
    fs::remove("pic.bmp.twin");
  }
}

// A write in place keeps the old bytes in the state directory; where there
// is none to keep them in, it is refused before anything changes.
TEST_F(ReplacingFileTest, AWriteInPlaceWithoutAStateDirectoryIsRefused) {
  const std::string old = linkedfile("pic.bmp", 5000);
  writefile("state-file", "not a directory");
  setenv("XDG_STATE_HOME", (dir.path() + "/state-file").c_str(), 1);
  testing::internal::CaptureStderr();
  {
    ReplacingFile file;
    EXPECT_FALSE(file.open("pic.bmp"));
    EXPECT_EQ(file.failure(), WriteFailure::NO_STATE_DIRECTORY);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "pixra: cannot save pic.bmp: no state directory to keep the earlier bytes in\n");
  EXPECT_TRUE(contents("pic.bmp") == old);
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 3);
}

// With no room for the new bytes the save fails before the old file
// changes, and says why; the new bytes go to the temporary directory where
// the working directory cannot take them.
TEST_F(ReplacingFileTest, RoomIsFoundBeforeTheOldFileChanges) {
  if (!mounttmpfs("small", "size=64k") || !mounttmpfs("readonly", "size=64k"))
    GTEST_SKIP() << "tmpfs cannot be mounted here";
  ASSERT_EQ(mount(nullptr, "readonly", nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  const std::string old = linkedfile("small/pic.bmp", 20000);
  const std::string fresh = pattern(100000, 'A');
  {
    ReplacingFile file;
    ASSERT_TRUE(file.open("small/pic.bmp"));
    ASSERT_TRUE(file.write(reinterpret_cast<const uint8_t*>(fresh.data()), fresh.size()));
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.failure(), WriteFailure::NO_ROOM);
  }
  EXPECT_TRUE(contents("small/pic.bmp") == old);
  EXPECT_EQ(fs::file_size("small/pic.bmp"), 20000u);

  const std::string pictures = dir.path() + "/small/";
  fs::current_path("readonly");
  ReplacingFile file;
  ASSERT_TRUE(file.open((pictures + "pic.bmp").c_str()));
  ASSERT_TRUE(file.write(reinterpret_cast<const uint8_t*>(fresh.data()), 30000));
  EXPECT_TRUE(file.commit());
  EXPECT_TRUE(contents(pictures + "pic.bmp.twin") == fresh.substr(0, 30000));
}

// The file that a new one replaces is let go, whether the new one took its
// place or not: no descriptor of the save stays open.
TEST_F(ReplacingFileTest, TheFileReplacedIsLetGoCommittedOrNot) {
  const size_t before = descriptors();
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit);
    const std::string old = pattern(5000, 'a');
    std::ofstream("pic.bmp", std::ios::binary) << old;
    const std::string fresh = pattern(600000, 'A');
    {
      ReplacingFile file;
      ASSERT_TRUE(file.open("pic.bmp"));
      ASSERT_TRUE(file.write(reinterpret_cast<const uint8_t*>(fresh.data()), fresh.size()));
      if (commit) {
        EXPECT_TRUE(file.commit());
      }
    }
    EXPECT_TRUE(contents("pic.bmp") == (commit ? fresh : old));
  }
  // The replaced file of a commit is closed on a thread of its own.
  for (int wait = 0; wait < 500 && descriptors() != before; wait++) usleep(10000);
  EXPECT_EQ(descriptors(), before);
}

}  // namespace

namespace {

// A file whose length shows only at the end gets its room ahead as it
// grows, and keeps none of it past its last byte once committed.
TEST_F(ReplacingFileTest, RoomIsReservedAsTheFileGrowsAndTrimmedAtTheCommit) {
  const std::string fresh = pattern(5 * 1024 * 1024 + 333, 'A');
  ReplacingFile file;
  ASSERT_TRUE(file.open("pic.bmp"));
  for (size_t at = 0; at < fresh.size(); at += 70001) {
    const size_t piece = std::min<size_t>(70001, fresh.size() - at);
    ASSERT_TRUE(file.write(reinterpret_cast<const uint8_t*>(fresh.data() + at), piece));
  }
  ASSERT_TRUE(file.commit());
  EXPECT_TRUE(contents("pic.bmp") == fresh);
  struct stat status;
  ASSERT_EQ(stat("pic.bmp", &status), 0);
  EXPECT_LT(static_cast<uint64_t>(status.st_blocks) * 512, fresh.size() + 64 * 1024);
}

// Each refusal carries its reason up to the caller and onto the standard
// error, and changes nothing.
TEST_F(ReplacingFileTest, ARefusalCarriesItsReason) {
  ASSERT_EQ(symlink("b.bmp", "a.bmp"), 0);
  ASSERT_EQ(symlink("a.bmp", "b.bmp"), 0);
  ASSERT_EQ(mkfifo("fifo.bmp", 0644), 0);
  fs::create_directory("folder.bmp");
  const struct {
    const char* target;
    WriteFailure reason;
  } cases[] = {{"a.bmp", WriteFailure::LINK_LOOP},
               {"Pixra07.swp", WriteFailure::SWAP_NAME},
               {"fifo.bmp", WriteFailure::NOT_REGULAR},
               {"folder.bmp", WriteFailure::NOT_REGULAR},
               {"missing/pic.bmp", WriteFailure::NO_DIRECTORY},
               {"folder.bmp/", WriteFailure::NOT_A_NAME}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    testing::internal::CaptureStderr();
    {
      ReplacingFile file;
      EXPECT_FALSE(file.open(c.target));
      EXPECT_EQ(file.failure(), c.reason);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("pixra: cannot save ") + c.target + ": " + describe(c.reason) + "\n");
  }
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 4);
}

}  // namespace
