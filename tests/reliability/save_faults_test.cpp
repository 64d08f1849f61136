// Saves that fail never destroy: into a read-only directory, onto a full file
// system, under a file size limit, into a "directory" that is a file, and
// with the process killed halfway. Each time the earlier file stays byte for
// byte, the user is told, and the program goes on to save elsewhere.

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/apptest.h"
#include "widgets/statusbar.h"

namespace fs = std::filesystem;

namespace {

// The bytes of an earlier save: a small picture the program wrote itself.
std::string earlierfile(const std::string& path) {
  AppTest::writepicture(path, 13, 7, [](int x, int y) { return (x + y) % 16; });
  return contents(path);
}

std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  return names;
}

// A failed expectation inside a child process stays there, so the checks of
// a run that ends the process report through its exit status.
void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "failed: %s\n", what);
  std::_Exit(2);
}

class SaveFaults : public AppTest {
 protected:
  void TearDown() override {
    if (!mounted.empty()) umount2(mounted.c_str(), MNT_DETACH);
  }

  // A small file system of its own at `dir`; false where mounting is not
  // allowed.
  bool mounttmpfs(const std::string& dir, const char* options) {
    fs::create_directory(dir);
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, options) != 0) return false;
    mounted = fs::absolute(dir);
    return true;
  }

  // SAVE AS under `name`, which must fail: the failure is shown, the box
  // closed with Enter; then `after` looks at the files.
  void failingsave(const std::string& name, const std::function<void()>& after) {
    saveas(name).check([] {
      EXPECT_TRUE(statusis("!!ERROR - FILE NOT SAVED!!"));
      EXPECT_TRUE(boxshows(240, 200, "!!FILE NOT SAVED!!"));
    });
    backend.key(13);
    settle().check(after);
  }

  // The program goes on: a save where it can write succeeds, then EXIT.
  void savesandexits() {
    save().check([] { EXPECT_EQ(contents("noname.bmp").size(), 80118u); });
    quit();
  }

  // The whole run under a file size limit, in a child process: failed
  // expectations end it with status 2.
  [[noreturn]] void runlimited(const std::string& old) {
    const rlimit limit = {50000, 50000};
    require(setrlimit(RLIMIT_FSIZE, &limit) == 0, "the limit is set");
    saveas("old.bmp").check([] {
      require(statusis("!!ERROR - FILE NOT SAVED!!"), "the status tells");
      require(boxshows(240, 200, "!!FILE NOT SAVED!!"), "the box tells");
    });
    backend.key(13);
    settle().check([&old] {
      require(contents("old.bmp") == old, "the earlier file stays");
      require(entries(".") == std::vector<std::string>{"old.bmp"}, "nothing else is left");
    });
    // The picture is still there to draw on and to exit from.
    choosetool(TOOL_PENCIL).click(100, 100);
    settle().check([] { require(getpixel(100, 100) == 0, "the pencil draws"); });
    quit();
    std::exit(pixramain());
  }

  std::string mounted;
};

TEST_F(SaveFaults, IntoAReadOnlyDirectory) {
  if (!mounttmpfs("ro", "size=1m")) GTEST_SKIP() << "tmpfs cannot be mounted here";
  const std::string old = earlierfile("ro/old.bmp");
  ASSERT_EQ(mount(nullptr, "ro", nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  failingsave("ro/old.bmp", [old] {
    EXPECT_EQ(contents("ro/old.bmp"), old);
    EXPECT_EQ(entries("ro"), std::vector<std::string>{"old.bmp"});
  });
  savesandexits();
  run();
}

TEST_F(SaveFaults, OntoAFullFileSystem) {
  // Room for the earlier file, not for a 400 x 400 picture of 80,118 bytes.
  if (!mounttmpfs("full", "size=48k")) GTEST_SKIP() << "tmpfs cannot be mounted here";
  const std::string old = earlierfile("full/old.bmp");
  failingsave("full/old.bmp", [old] {
    EXPECT_EQ(contents("full/old.bmp"), old);
    EXPECT_EQ(entries("full"), std::vector<std::string>{"old.bmp"});
  });
  savesandexits();
  run();
}

TEST_F(SaveFaults, IntoADirectoryThatIsAFile) {
  const std::string old = earlierfile("old.bmp");
  failingsave("old.bmp/new.bmp", [old] { EXPECT_EQ(contents("old.bmp"), old); });
  savesandexits();
  run();
}

// A file size limit makes writes fail rather than end the program; the swap
// files, too large for the limit, give way to stores in memory.
TEST_F(SaveFaults, UnderAFileSizeLimit) {
  const std::string old = earlierfile("old.bmp");
  EXPECT_EXIT(runlimited(old), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(contents("old.bmp"), old);
  EXPECT_TRUE(swapfiles().empty());
}

// Ends its process the moment a long save has written part of its file.
class KillingBackend : public HeadlessBackend {
 public:
  explicit KillingBackend(int calls) : left_(calls) {}
  void keepalive() override {
    if (--left_ == 0) kill(getpid(), SIGKILL);
  }

 private:
  int left_;
};

TEST_F(SaveFaults, KilledHalfway) {
  const std::string old = earlierfile("old.bmp");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 4,000 rows draw the growing progress bar 400 times, which keeps the
    // window alive about 107 times: the kill comes near the middle.
    KillingBackend killer(50);
    startplatform(&killer);
    Canvas canvas(0, 0, 20, 20, 4000, 4000, drawprogress);
    canvas.savebitmap("old.bmp");
    std::_Exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save was not cut short";
  EXPECT_EQ(contents("old.bmp"), old);
  // The save's temporary file has no name, so the kill leaves nothing but
  // the swap file of the picture.
  if (!offersunnamedfiles()) GTEST_SKIP() << "this file system has no unnamed files";
  for (const std::string& name : entries(".")) {
    if (name != "old.bmp") {
      EXPECT_EQ(name.rfind("Pixra", 0), 0u) << name;
    }
  }
}

}  // namespace
