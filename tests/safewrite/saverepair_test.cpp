#include "safewrite/saverepair.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "safewrite/saverecord.h"
#include "support/child.h"
#include "support/testfiles.h"
#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t OLD_SIZE = 300000;
constexpr size_t NEW_SIZE = 500000;
constexpr size_t CUT_AT = 200000;  // the new bytes that reached the file

// The record of a save in place of NEW_SIZE bytes over `target`, begun, and
// the first CUT_AT new bytes written.
bool cut(const std::string& target, SaveRecord& record) {
  static uint8_t block[65536];
  const int fd = open(target.c_str(), O_RDWR);
  struct stat status;
  const std::string fresh = pattern(NEW_SIZE, 'A');
  return fd >= 0 && fstat(fd, &status) == 0 &&
         record.make(fd, status, target, block, sizeof block) == WriteFailure::NONE &&
         record.begin(NEW_SIZE) && pwrite(fd, fresh.data(), CUT_AT, 0) == CUT_AT;
}

class SaveRepairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_STATE_HOME", state.path().c_str(), 1);
    target = dir.path() + "/pic.bmp";
    records = state.path() + "/pixra/saves";
  }
  void TearDown() override { unsetenv("XDG_STATE_HOME"); }

  // A save in place of NEW_SIZE bytes over pic.bmp of OLD_SIZE bytes, cut
  // as SIGKILL would cut it after CUT_AT new bytes reached the file: in a
  // child that ends there, its record begun. The old bytes.
  std::string cutsave() {
    const std::string old = pattern(OLD_SIZE, 'a');
    writefile(target, old);
    const pid_t child = fork();
    if (child == 0) {
      SaveRecord record;
      std::_Exit(cut(target, record) ? 0 : 2);
    }
    ChildGuard guard(child);
    const int status = guard.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return old;
  }

  // The one record there is.
  std::string record() {
    std::vector<std::string> names;
    if (fs::exists(records)) {
      for (const auto& entry : fs::directory_iterator(records)) names.push_back(entry.path());
    }
    EXPECT_EQ(names.size(), 1u);
    return names.empty() ? "" : names[0];
  }

  bool norecords() { return !fs::exists(records) || fs::is_empty(records); }

  // The next start's repair, and what it said.
  static std::string repair() {
    testing::internal::CaptureStderr();
    repaircutsaves();
    return testing::internal::GetCapturedStderr();
  }

  TempDir state;
  TempDir dir;
  std::string target;
  std::string records;
};

// The file as the cut left it gets its old bytes back, whether it grew or
// not, and the record goes; a second start finds nothing to do.
TEST_F(SaveRepairTest, TheFileCutShortGetsItsOldBytesBack) {
  const std::string old = cutsave();
  const std::string cut = contents(target);
  ASSERT_TRUE(cut != old && cut.size() == OLD_SIZE) << "the cut left a mixture";
  const std::string kept = record();
  EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(records).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(state.path() + "/pixra").permissions(), fs::perms::owner_all);
  EXPECT_EQ(repair(),
            "pixra: a save into " + target + " was cut short: its earlier bytes are put back\n");
  EXPECT_TRUE(contents(target) == old);
  EXPECT_TRUE(norecords());
  EXPECT_EQ(repair(), "");
}

// A file that is not the one the save wrote, as the save left it, is never
// written: the record stays, and each start says why.
TEST_F(SaveRepairTest, AFileThatIsNotTheOneWrittenIsLeftAsItIs) {
  const struct {
    const char* what;
    std::function<void(const std::string&)> change;
    const char* why;
  } cases[] = {
      {"a symbolic link to another file of the user in its place",
       [](const std::string& path) {
         writefile("diary.bmp", "the user's diary");
         fs::remove(path);
         fs::create_symlink(fs::absolute("diary.bmp"), path);
       },
       "a symbolic link has taken its place"},
      {"another file of the same length in its place",
       [](const std::string& path) {
         writefile("other.bmp", pattern(OLD_SIZE, 'x'));
         fs::rename("other.bmp", path);
       },
       "it changed since"},
      {"the file given an earlier time since",
       [](const std::string& path) {
         const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
         utimensat(AT_FDCWD, path.c_str(), times, 0);
       },
       "it changed since"},
      {"the file longer than the save could make it",
       [](const std::string& path) { fs::resize_file(path, NEW_SIZE + 1); }, "it changed since"},
      {"the file gone", [](const std::string& path) { fs::remove(path); }, "it is gone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cutsave();
    const std::string kept = record();
    c.change(target);
    const std::string before = fs::exists(target) ? contents(target) : "";
    const std::string diary = contents("diary.bmp");
    const std::string said = "pixra: a save into " + target + " was cut short, but " + c.why +
                             ": the file is left as it is, its earlier bytes are kept in " + kept +
                             "\n";
    EXPECT_EQ(repair(), said);
    EXPECT_EQ(repair(), said);
    EXPECT_TRUE((fs::exists(target) ? contents(target) : "") == before);
    EXPECT_TRUE(contents("diary.bmp") == diary);
    fs::remove(kept);
    fs::remove(target);
  }
}

// A damaged record, whatever its fault, is left as it is with a line, and
// writes nothing; one whose header was never written is one that a killed
// run made before its file changed, and goes without a word.
TEST_F(SaveRepairTest, ADamagedRecordIsLeftAndOneNotBegunGoes) {
  const auto header = [this](const std::function<void(RecordedTarget&)>& change) {
    RecordedTarget t{target, 0, 0, 0, OLD_SIZE, NEW_SIZE, {}, {}};
    change(t);
    std::string bytes(RECORD_HEADER, '\0');
    writerecordheader(t, reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
  };
  const struct {
    const char* what;
    std::function<void(std::string&)> damage;
    bool damaged;
  } cases[] = {
      {"another mark", [](std::string& r) { r[0] = 'Q'; }, true},
      {"a checksum changed", [](std::string& r) { r[8] ^= 1; }, true},
      {"a field changed", [](std::string& r) { r[40] ^= 1; }, true},
      {"a byte of the path changed", [](std::string& r) { r[100] ^= 1; }, true},
      {"the old bytes cut short", [](std::string& r) { r.resize(r.size() - 1); }, true},
      {"the header cut short", [](std::string& r) { r.resize(50); }, true},
      {"a few bytes", [](std::string& r) { r = "PXRSAVE1xyz"; }, true},
      {"a relative path",
       [&header](std::string& r) {
         r.replace(0, RECORD_HEADER, header([](RecordedTarget& t) { t.path = "pic.bmp"; }));
       },
       true},
      {"a length beyond any file",
       [&header](std::string& r) {
         r.replace(0, RECORD_HEADER, header([](RecordedTarget& t) { t.oldsize = INT64_MAX; }));
       },
       true},
      {"a time beyond a second of nanoseconds",
       [&header](std::string& r) {
         r.replace(0, RECORD_HEADER,
                   header([](RecordedTarget& t) { t.begun.tv_nsec = 1000000000; }));
       },
       true},
      {"a header of zeros", [](std::string& r) { std::fill_n(r.begin(), RECORD_HEADER, '\0'); },
       false},
      {"an empty file", [](std::string& r) { r.clear(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cutsave();
    const std::string kept = record();
    std::string bytes = contents(kept);
    c.damage(bytes);
    writefile(kept, bytes);
    const std::string cut = contents(target);
    EXPECT_EQ(repair(), c.damaged
                            ? "pixra: " + kept + " is a damaged record of a save, left as it is\n"
                            : "");
    EXPECT_EQ(fs::exists(kept), c.damaged);
    EXPECT_TRUE(contents(target) == cut);
    fs::remove(kept);
  }
}

// Any byte of the header changed, or the record cut anywhere, never makes
// the repair write anything but the old bytes, nor end the program.
TEST_F(SaveRepairTest, ARecordDamagedAtRandomNeverWritesAMixture) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const std::string old = cutsave();
  const std::string kept = record();
  const std::string good = contents(kept);
  const std::string cut = contents(target);
  for (int i = 0; i < 200; ++i) {
    std::string bytes = good;
    if (i % 4 == 0) {
      bytes.resize(std::uniform_int_distribution<size_t>(0, good.size())(random));
    } else {
      bytes[std::uniform_int_distribution<size_t>(0, RECORD_HEADER - 1)(random)] ^=
          static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random));
    }
    writefile(kept, bytes);
    writefile(target, cut);
    repair();
    const std::string now = contents(target);
    EXPECT_TRUE(now == cut || now == old) << "change " << i;
  }
}

// A record that a running copy holds is its save under way: another copy's
// start leaves it and its file alone.
TEST_F(SaveRepairTest, ARecordOfARunningCopyIsLeftAlone) {
  const std::string old = pattern(OLD_SIZE, 'a');
  writefile(target, old);
  TestPipe ready;
  TestPipe finish;
  const pid_t child = fork();
  if (child == 0) {
    ready.writer();
    finish.reader();
    SaveRecord record;
    if (!cut(target, record)) std::_Exit(2);
    ready.send();
    finish.receive();
    std::_Exit(0);
  }
  ChildGuard guard(child);
  ready.reader();
  finish.writer();
  ASSERT_TRUE(ready.receive());
  const std::string cut = contents(target);
  EXPECT_EQ(repair(), "");
  EXPECT_TRUE(contents(target) == cut);
  record();
  finish.send();
  guard.wait();
  repair();
  EXPECT_TRUE(contents(target) == old);
}

// The program's state directory is taken only as a directory of the user's
// own, never through a symbolic link; one that others may write is made the
// user's alone again before a record in it is read.
TEST_F(SaveRepairTest, TheStateDirectoryIsTheUsersAlone) {
  const struct {
    const char* what;
    std::function<void(const std::string&)> change;
    bool repaired;
  } cases[] = {
      {"the program's directory a link",
       [](const std::string& records) {
         const fs::path pixra = fs::path(records).parent_path();
         fs::rename(pixra, pixra.string() + ".real");
         fs::create_directory_symlink(pixra.string() + ".real", pixra);
       },
       false},
      {"the records writable by every user",
       [](const std::string& records) { fs::permissions(records, fs::perms::all); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string old = cutsave();
    c.change(records);
    const std::string cut = contents(target);
    EXPECT_EQ(repair().empty(), !c.repaired);
    EXPECT_TRUE(contents(target) == (c.repaired ? old : cut));
    if (c.repaired) {
      EXPECT_EQ(fs::status(records).permissions(), fs::perms::owner_all);
    }
    fs::remove_all(state.path() + "/pixra");
    fs::remove_all(state.path() + "/pixra.real");
  }
}

}  // namespace
