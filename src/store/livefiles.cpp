#include "store/livefiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr int NAME_SIZE = 16;

// Readable and writable by the owner alone, whatever the umask.
constexpr mode_t PRIVATE = 0600;

// The file is made anew, never taken over: a name held by any file (a live
// one of another copy of the program, a stale one that a crashed run left
// for its recovery, one that another user made in advance to read or change
// the picture) is left as it is, and the caller goes on to the next number.
int openlocked(const char* name, struct stat& held) {
  const int fd = open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, PRIVATE);
  if (fd < 0) return -1;
  // Between our open and our lock the file may have been removed and
  // another one made under the name: a lock on the removed file would
  // protect nothing, so the name must still lead to our file.
  struct stat named;
  if (fchmod(fd, PRIVATE) != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &held) != 0 ||
      lstat(name, &named) != 0 || held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
    close(fd);
    return -1;
  }
  return fd;
}

// Blocks every signal while a file changes hands, so that a signal's
// clean-up sees it either as ours or not yet.
class Quiet {
 public:
  Quiet() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous_);
  }
  ~Quiet() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;

 private:
  sigset_t previous_;
};

// Opens the file `name` of directory `from` when it is one the program may
// take: a regular file of this user's with one link, held by nobody.
int opentakeable(int from, const char* name) {
  const int fd = openat(from, name, O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || st.st_nlink != 1 ||
      flock(fd, LOCK_EX | LOCK_NB) != 0 || fchmod(fd, PRIVATE) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Copies every byte of `from` to `to`; false when a read or write fails.
bool copybytes(int from, int to) {
  off_t in = 0;
  off_t out = 0;
  for (;;) {
    const ssize_t n = copy_file_range(from, &in, to, &out, size_t{1} << 30, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return true;
    if (n < 0) return false;
  }
}

}  // namespace

int LiveFiles::takefrom(int number, int from, const char* name) {
  char target[NAME_SIZE];
  namer_(number, target);
  const Quiet quiet;
  int fd = opentakeable(from, name);
  if (fd < 0) return -1;
  if (renameat2(from, name, AT_FDCWD, target, RENAME_NOREPLACE) != 0) {
    const int copy = errno == EXDEV ? openlocked(target, files_[number]) : -1;
    if (copy < 0 || !copybytes(fd, copy) || unlinkat(from, name, 0) != 0) {
      if (copy >= 0) {
        unlink(target);
        close(copy);
      }
      close(fd);
      return -1;
    }
    close(fd);
    fd = copy;
  }
  struct stat named;
  if (fstat(fd, &files_[number]) != 0 || lstat(target, &named) != 0 ||
      named.st_ino != files_[number].st_ino || named.st_dev != files_[number].st_dev) {
    close(fd);
    return -1;
  }
  live_[number] = 1;
  return fd;
}

bool LiveFiles::moveall(int to) {
  bool all = true;
  for (int number = 0; number < NAMES; number++) {
    if (!live_[number]) continue;
    char name[NAME_SIZE];
    namer_(number, name);
    all = renameat(AT_FDCWD, name, to, name) == 0 && all;
    live_[number] = 0;
  }
  return all;
}

int LiveFiles::take(int number) {
  char name[NAME_SIZE];
  namer_(number, name);
  const Quiet quiet;
  const int fd = openlocked(name, files_[number]);
  if (fd >= 0) live_[number] = 1;
  return fd;
}

void LiveFiles::give(int number) {
  if (!live_[number]) return;
  char name[NAME_SIZE];
  namer_(number, name);
  unlink(name);
  live_[number] = 0;
}

void LiveFiles::giveall() {
  for (int number = 0; number < NAMES; number++) give(number);
}

bool LiveFiles::holds(unsigned long dev, unsigned long ino) const {
  for (int number = 0; number < NAMES; number++) {
    if (live_[number] && files_[number].st_dev == dev && files_[number].st_ino == ino) return true;
  }
  return false;
}

std::vector<std::string> LiveFiles::names() const {
  std::vector<std::string> taken;
  for (int number = 0; number < NAMES; number++) {
    if (!live_[number]) continue;
    char name[NAME_SIZE];
    namer_(number, name);
    taken.emplace_back(name);
  }
  return taken;
}
