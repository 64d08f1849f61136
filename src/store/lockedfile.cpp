#include "store/lockedfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

int openlocked(const char* name) {
  const int fd = open(name, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return -1;
  // Between our open and our lock the last holder may have removed the file
  // and another program made a new one under the name: a lock on the removed
  // file would protect nothing, so the name must still lead to our file.
  struct stat held;
  struct stat named;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fstat(fd, &held) != 0 || lstat(name, &named) != 0 ||
      held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
    close(fd);
    return -1;
  }
  return fd;
}
