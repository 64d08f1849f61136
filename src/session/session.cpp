#include "session/session.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "platform/dirsearch.h"
#include "platform/printable.h"
#include "platform/statedirectory.h"
#include "session/ownfiles.h"
#include "store/diskbuffer.h"
#include "store/history.h"

namespace {

constexpr size_t LINE_MOST = 8192;

// What the ending needs, set up beforehand: a signal handler reads it.
struct Ending {
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t changed = 0;
  int state = -1;  // the state directory
  int dir = -1;    // this run's session directory
  int lock = -1;   // its lock, held while the run lives
  char id[64] = {};
  // The lines that say where the session is kept, two of each so that a
  // signal meanwhile reads a whole one: with the files moved, and with them
  // left in the current directory.
  char moved[2][LINE_MOST] = {};
  char stayed[2][LINE_MOST] = {};
  volatile sig_atomic_t line = 0;
};

Ending ending;
std::string lastrecord;
std::string currentrundir;

// The most sessions begun in the same second by the same process.
constexpr int SAME_SECOND_MOST = 1000;

// Writes all of `text` to descriptor `fd`; false when a write fails.
bool writeall(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void setline(char* to, const std::string& text) {
  std::snprintf(to, LINE_MOST, "%s", text.c_str());
}

// The lines of the ending for a picture of name `name`.
void composelines(const std::string& name, const std::string& dir) {
  const int next = 1 - ending.line;
  const std::string shown = printable(name);
  const std::string where = printable(sessionsdirectory() + "/" + ending.id);
  setline(ending.moved[next],
          "pixra: the picture " + shown + " is kept in " + where + "; pixra brings it back\n");
  setline(ending.stayed[next], "pixra: the picture " + shown + " is kept in " + where +
                                   ", its files in " + printable(dir) + "; pixra brings it back\n");
  ending.line = next;
}

void writeline(const char* text) {
  size_t n = std::strlen(text);
  while (n > 0) {
    const ssize_t done = write(STDERR_FILENO, text, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    text += done;
    n -= static_cast<size_t>(done);
  }
}

}  // namespace

bool beginsession() {
  if (ending.active) return true;
  const int state = openstatedirectory(SESSIONS_FOLDER, true);
  if (state < 0) return false;
  // The directory's name: the time and the process, and a count for another
  // session of the same process in the same second.
  int made = -1;
  for (int n = 0; n < SAME_SECOND_MOST && made != 0; n++) {
    std::snprintf(ending.id, sizeof ending.id, n == 0 ? "%lld-%d" : "%lld-%d-%d",
                  static_cast<long long>(std::time(nullptr)), static_cast<int>(getpid()), n);
    made = mkdirat(state, ending.id, 0700);
    if (made != 0 && errno != EEXIST) break;
  }
  const int dir = made == 0 ? openowndirectory(state, ending.id) : -1;
  const int lock =
      dir >= 0 ? openat(dir, "lock", O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600) : -1;
  if (lock < 0 || flock(lock, LOCK_EX | LOCK_NB) != 0) {
    if (lock >= 0) close(lock);
    if (dir >= 0) {
      unlinkat(dir, "lock", 0);
      close(dir);
      unlinkat(state, ending.id, AT_REMOVEDIR);
    }
    close(state);
    return false;
  }
  ending.state = state;
  ending.dir = dir;
  ending.lock = lock;
  lastrecord.clear();
  currentrundir = currentdir();
  composelines("noname.bmp", currentrundir);
  ending.active = 1;
  return true;
}

void recordsession(const SessionRecord& record) {
  if (!ending.active) return;
  const std::string text = formatrecord(record);
  if (text == lastrecord) return;
  // An ending while the record is written keeps what the record is about to
  // say changed.
  ending.changed = record.changed ? 1 : 0;
  composelines(record.name, record.dir);
  unlinkat(ending.dir, "record.new", 0);
  const int fd =
      openat(ending.dir, "record.new", O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const bool written = writeall(fd, text) && fsync(fd) == 0;
  close(fd);
  if (!written || renameat(ending.dir, "record.new", ending.dir, "record") != 0) {
    unlinkat(ending.dir, "record.new", 0);
    return;
  }
  fsync(ending.dir);
  lastrecord = text;
}

void keepsession() {
  if (!ending.active) return;
  ending.active = 0;
  if (!ending.changed) {
    unlinkat(ending.dir, "record.new", 0);
    unlinkat(ending.dir, "record", 0);
    unlinkat(ending.dir, "lock", 0);
    unlinkat(ending.state, ending.id, AT_REMOVEDIR);
  } else {
    const bool pictures = DiskBuffer::moveall(ending.dir);
    const bool moved = History::moveall(ending.dir) && pictures;
    // The newest session is the one that ended last. The directory is not
    // synced: should the renames be lost, the record finds the files where
    // they were.
    utimensat(ending.dir, "record", nullptr, 0);
    writeline(moved ? ending.moved[ending.line] : ending.stayed[ending.line]);
  }
  // Another copy of the program may take the session from now on.
  for (int* fd : {&ending.lock, &ending.dir, &ending.state}) {
    close(*fd);
    *fd = -1;
  }
}

const std::string& rundirectory() {
  return currentrundir;
}

std::vector<std::string> runfiles() {
  std::vector<std::string> names = DiskBuffer::livenames();
  for (const std::string& name : History::livenames()) names.push_back(name);
  return names;
}
