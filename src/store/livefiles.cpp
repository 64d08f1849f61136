#include "store/livefiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

}  // namespace

int LiveFiles::take(int number) {
  char name[NAME_SIZE];
  namer_(number, name);
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &previous);
  const int fd = openlocked(name, files_[number]);
  if (fd >= 0) live_[number] = 1;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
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
