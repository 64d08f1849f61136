// The order in which a save puts the picture on the disk, seen from outside:
// the whole program runs in a process of its own with a library preloaded
// that records its writes, syncs and renames. A new file takes the old one's
// name only once its bytes are synced, and the directory is synced after the
// rename; a file written in place is synced after its last write. Otherwise
// a power cut could leave an empty or half-written file where the old picture
// was.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/apptest.h"
#include "support/child.h"
#include "support/spawn.h"

namespace {

using namespace std::chrono_literals;

struct Call {
  std::string name;  // write, fsync or rename
  std::string file;  // device:inode
  std::string to;    // the new name of a rename
};

std::vector<Call> recorded(const std::string& log) {
  std::vector<Call> calls;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    Call c;
    fields >> c.name >> c.file >> c.to;
    calls.push_back(c);
  }
  return calls;
}

std::string fileid(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return "";
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// Runs the program of savecalls.cpp on `picture` with the recorder, the
// calls going to `log`, the user's state directory `state`; its exit
// status, or -1 when it did not end in time.
int runrecorded(const std::string& picture, const std::string& log, const std::string& state) {
  const pid_t pid = spawnpreloaded(PIXRA_CALL_RECORDER, {PIXRA_SAVE_PROGRAM, picture},
                                   {"PIXRA_CALLS_LOG=" + log, "XDG_STATE_HOME=" + state});
  if (pid < 0) return -1;
  ChildGuard guard(pid);
  for (const auto end = std::chrono::steady_clock::now() + 20s;
       std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(5ms)) {
    int status = 0;
    if (guard.ended(status)) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return -1;
}

// The position of the first call at or after `from` that `match` accepts,
// or -1.
template <typename Match>
long find(const std::vector<Call>& calls, size_t from, Match match) {
  for (size_t i = from; i < calls.size(); i++) {
    if (match(calls[i])) return static_cast<long>(i);
  }
  return -1;
}

class SaveOrder : public AppTest {};

TEST_F(SaveOrder, TheBytesAreSyncedBeforeTheyTakeTheNameOrTheSaveEnds) {
  const struct {
    const char* name;
    bool inplace;  // the old file has a second link, which a new file would not keep
  } cases[] = {
      {"a new file in the old one's place", false},
      {"the old file written in place", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string picture = dir.path() + "/pic.bmp";
    const std::string log = dir.path() + "/calls.log";
    std::remove(picture.c_str());
    std::remove("other.bmp");
    std::remove(log.c_str());
    writepicture(picture, 64, 64, [](int, int) { return 15; });
    if (c.inplace) {
      ASSERT_EQ(link(picture.c_str(), "other.bmp"), 0);
    }
    const std::string before = fileid(picture);
    const std::string state = dir.path() + "/state";

    ASSERT_EQ(runrecorded(picture, log, state), 0);
    ASSERT_EQ(savedpixel(contents(picture), 8, 37), 0) << "the dot was saved";
    const std::string after = fileid(picture);
    const std::vector<Call> calls = recorded(log);
    const auto renamed = [&](const Call& k) { return k.name == "rename" && k.to == picture; };
    const auto synced = [](const std::string& file) {
      return [file](const Call& k) { return k.name == "fsync" && k.file == file; };
    };
    const auto written = [](const std::string& file) {
      return [file](const Call& k) { return k.name == "write" && k.file == file; };
    };

    if (!c.inplace) {
      EXPECT_NE(after, before) << "a new file";
      const long rename = find(calls, 0, renamed);
      ASSERT_GE(rename, 0) << "no rename to the picture's name";
      EXPECT_EQ(calls[rename].file, after) << "the new file takes the name";
      // The file's number may have been another file's earlier in the run
      // (the session's record, replaced since): its sync is the last one
      // before the rename, and it is synced after being made.
      long sync = -1;
      for (long k = find(calls, 0, synced(after)); k >= 0 && k < rename;
           k = find(calls, static_cast<size_t>(k) + 1, synced(after))) {
        sync = k;
      }
      ASSERT_GE(sync, 0) << "the new file is never synced before it takes the name";
      EXPECT_EQ(find(calls, sync + 1, written(after)), -1) << "written after its sync";
      EXPECT_GE(find(calls, rename + 1, synced(fileid(dir.path()))), 0)
          << "the directory is not synced after the rename";
    } else {
      EXPECT_EQ(after, before) << "the same file";
      EXPECT_EQ(find(calls, 0, renamed), -1) << "renamed over";
      const long write = find(calls, 0, written(after));
      ASSERT_GE(write, 0) << "the file was not written";
      long last = write;
      for (long i = write; i >= 0; i = find(calls, i + 1, written(after))) last = i;
      const long sync = find(calls, last + 1, synced(after));
      EXPECT_GE(sync, 0) << "not synced after its last write";
      // The record of the old bytes is on the disk, and so is its name,
      // before the file changes; its removal once the file is synced.
      const std::string records = fileid(state + "/pixra/saves");
      long recordsync = -1;
      for (long i = find(calls, 0, synced(records)); i >= 0 && i < write;
           i = find(calls, i + 1, synced(records)))
        recordsync = i;
      ASSERT_GE(recordsync, 0) << "the records are not synced before the file is written";
      const auto recordsynced = [&](const Call& k) {
        return k.name == "fsync" && k.file != after && k.file != records &&
               find(calls, 0, written(k.file)) >= 0;
      };
      const long kept = find(calls, 0, recordsynced);
      EXPECT_TRUE(kept >= 0 && kept < recordsync) << "the record is not synced before its name";
      EXPECT_GE(find(calls, sync + 1, synced(records)), 0) << "the record's removal is not synced";
    }
  }
}

}  // namespace
