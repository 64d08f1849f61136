// The swap files of whole programs under faults: a current directory that
// cannot take them, two programs in one directory, more live stores than
// names, and the files a killed run leaves.

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/apptest.h"
#include "support/child.h"

namespace fs = std::filesystem;

namespace {

// The swap files of a directory with their inode numbers and bytes.
std::map<std::string, std::pair<ino_t, std::string>> swapstate(const std::string& dir) {
  std::map<std::string, std::pair<ino_t, std::string>> state;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename();
    if (name.rfind("Pixra", 0) != 0 || !name.ends_with(".swp")) continue;
    struct stat st;
    stat(entry.path().c_str(), &st);
    state[name] = {st.st_ino, contents(entry.path())};
  }
  return state;
}

// A failed expectation inside a child process stays there, so the checks of
// a run that ends the process report through its exit status.
void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "failed: %s\n", what);
  std::_Exit(2);
}

// A program in another process, in the same directory: it starts, draws a
// dot, takes a selection, then stops in the middle of its run until told to
// go on, when it checks that its picture is as it left it and exits.
class OtherProgram {
 public:
  OtherProgram() {
    if (!ready_.ok() || !goon_.ok()) return;
    pid_ = fork();
    if (pid_ != 0) {
      guard_ = std::make_unique<ChildGuard>(pid_);
      ready_.reader();
      goon_.writer();
      return;
    }
    ready_.writer();
    goon_.reader();
    HeadlessBackend b;
    startplatform(&b);
    b.key(' ').idle(10);
    AppTest::choosetool(b, TOOL_PENCIL).click(60, 60).idle(10);
    AppTest::choosetool(b, TOOL_SELECT).move(52, 23).press().move(80, 80).release().idle(10);
    b.check([this] {
      require(ready_.send(), "the test is told");
      require(goon_.receive(), "the test lets it go on");
      require(getpixel(60, 60) == 0, "its picture is as it was");
    });
    b.key(AppTest::FILEKEY).idle(10).key('e');
    std::_Exit(pixramain() == 0 && swapfiles().size() == 0 ? 0 : 4);
  }

  bool waitready() { return pid_ > 0 && ready_.receive(); }
  int finish() { return pid_ > 0 && goon_.send() ? guard_->wait() : -1; }

 private:
  TestPipe ready_;
  TestPipe goon_;
  pid_t pid_ = -1;
  // A test that fails before it lets the program go on ends it.
  std::unique_ptr<ChildGuard> guard_;
};

class SwapFaults : public AppTest {
 protected:
  void TearDown() override {
    if (!mounted.empty()) {
      chdir(dir.path().c_str());
      umount2(mounted.c_str(), MNT_DETACH);
    }
  }
  // EDIT's STRETCH and SHRINK, chosen with the arrow keys.
  void stretchandshrink() {
    for (const int n : {3, 4}) item(EDITKEY, n);
  }
  // A session that works on the picture with stores in memory: a dot,
  // STRETCH and SHRINK (each a temporary store), a selection swapped in and
  // out, then a save to `saved` and EXIT.
  void work(const std::string& saved) {
    choosetool(TOOL_PENCIL).click(60, 60).idle(10);
    stretchandshrink();
    choosetool(TOOL_SELECT).move(52, 23).press().move(80, 80).release().idle(10);
    backend.key(EDITKEY).idle(10).key('s').idle(10).key(EDITKEY).idle(10).key('s').idle(10);
    backend.check([] {
      EXPECT_EQ(getpixel(60, 60), 0);
      EXPECT_TRUE(swapfiles().empty());
    });
    item(FILEKEY, 4);
    // The field is emptied for the whole name: the program's start-up
    // directory may have no name.
    for (int i = 0; i < 300; ++i) backend.key(8);
    backend.type(saved.c_str()).key(13).idle(10);
    backend.check([saved] { EXPECT_EQ(contents(saved).size(), 80118u) << saved; });
    quit();
  }
  std::string mounted;
};

TEST_F(SwapFaults, TheProgramWorksInACurrentDirectoryThatIsGone) {
  const std::string saved = dir.path() + "/saved.bmp";
  fs::create_directory("gone");
  ASSERT_EQ(chdir("gone"), 0);
  ASSERT_EQ(rmdir((dir.path() + "/gone").c_str()), 0);
  work(saved);
  run();
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  EXPECT_EQ(swapfiles(), std::vector<std::string>{});
}

TEST_F(SwapFaults, TheProgramWorksInAReadOnlyCurrentDirectory) {
  fs::create_directory("ro");
  if (mount("tmpfs", "ro", "tmpfs", MS_RDONLY, "size=64k") != 0) {
    GTEST_SKIP() << "tmpfs cannot be mounted here";
  }
  mounted = dir.path() + "/ro";
  ASSERT_EQ(chdir("ro"), 0);
  work(dir.path() + "/saved.bmp");
  run();
  EXPECT_TRUE(fs::is_empty("."));
}

TEST_F(SwapFaults, TwoProgramsInOneDirectoryKeepToTheirOwnSwapFiles) {
  OtherProgram other;
  ASSERT_TRUE(other.waitready());
  const auto theirs = swapstate(".");
  ASSERT_EQ(theirs.size(), 2u) << "the other's picture and selection";
  // This program's stores, alive together with the other's, and made and
  // removed many times: STRETCH, SHRINK and swaps of selections.
  backend.check([&] {
    const auto both = swapstate(".");
    EXPECT_EQ(both.size(), 3u) << "theirs and this one's picture";
    for (const auto& [name, state] : theirs) EXPECT_EQ(both.at(name), state) << name;
  });
  choosetool(TOOL_SELECT).move(52, 23).press().move(90, 90).release().idle(10);
  for (int i = 0; i < 30; ++i) {
    backend.key(EDITKEY).idle(10).key('s').idle(10);
    stretchandshrink();
  }
  backend.check([&] {
    const auto both = swapstate(".");
    for (const auto& [name, state] : theirs) EXPECT_EQ(both.at(name), state) << name;
  });
  quit();
  EXPECT_EQ(pixramain(), 0);
  EXPECT_EQ(swapstate("."), theirs) << "this program's files are gone, the other's stay";
  const int status = other.finish();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(swapfiles().empty());
}

// Another process holds 40 names; this one makes and drops stores beyond
// the remaining 60. No name of a live store is ever given again, and a store
// with no name left keeps its bytes in memory.
TEST_F(SwapFaults, MoreThanAHundredLiveStoresNeverShareAName) {
  TestPipe ready;
  TestPipe done;
  ASSERT_TRUE(ready.ok() && done.ok());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ready.writer();
    done.reader();
    std::vector<std::unique_ptr<DiskBuffer>> held;
    for (int i = 0; i < 40; ++i) held.push_back(std::make_unique<DiskBuffer>(7));
    std::_Exit(ready.send() && done.receive() ? 0 : 1);
  }
  ChildGuard guard(child);
  // Only the child holds the writing end of `ready`, so a child that ends
  // before it tells is seen at once instead of waited for without end.
  ready.reader();
  done.writer();
  ASSERT_TRUE(ready.receive());
  const auto theirs = swapstate(".");
  ASSERT_EQ(theirs.size(), 40u);

  std::vector<std::unique_ptr<DiskBuffer>> live;
  std::set<std::string> names;
  int inmemory = 0;
  // 200 rounds: a new store each, and every third round the oldest dropped.
  for (int round = 0; round < 200; ++round) {
    live.push_back(std::make_unique<DiskBuffer>(5));
    DiskBuffer& store = *live.back();
    store.set(0, static_cast<char>(round % 16));
    const std::string name = store.diskbuf;
    if (name.empty()) {
      ++inmemory;
      EXPECT_EQ(store.get(0), round % 16);
    } else {
      EXPECT_EQ(theirs.count(name), 0u) << name << " is the other program's";
      EXPECT_TRUE(names.insert(name).second) << name << " was given twice";
    }
    if (round % 3 == 2) {
      names.erase(live.front()->diskbuf);
      live.erase(live.begin());
    }
  }
  EXPECT_GT(inmemory, 0) << "the names ran out";
  for (size_t i = 0; i < live.size(); ++i) {
    if (live[i]->diskbuf[0] != '\0') {
      EXPECT_EQ(contents(live[i]->diskbuf)[1], '\x0F');
    }
  }
  live.clear();
  EXPECT_EQ(swapstate("."), theirs);
  ASSERT_TRUE(done.send());
  EXPECT_EQ(guard.wait(), 0);
}

// A run killed with its stores alive leaves their files; the next run
// leaves them as they are, for their recovery, and takes other names.
TEST_F(SwapFaults, TheFilesOfAKilledRunAreLeftAsTheyAre) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HeadlessBackend b;
    startplatform(&b);
    b.key(' ').idle(10).check([] { kill(getpid(), SIGKILL); });
    pixramain();
    std::_Exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  const auto stale = swapstate(".");
  ASSERT_FALSE(stale.empty());
  backend.check([&] {
    const auto now = swapstate(".");
    EXPECT_GT(now.size(), stale.size());
    for (const auto& [name, state] : stale) EXPECT_EQ(now.at(name), state) << name;
  });
  quit();
  EXPECT_EQ(pixramain(), 0);
  EXPECT_TRUE(backend.finished());
  EXPECT_EQ(swapstate("."), stale) << "only the run's own files are removed";
  for (const auto& [name, state] : stale) fs::remove(name);
}

}  // namespace
