#include "session/ownfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "safewrite/statedirectory.h"

namespace {

// Whether `st` is a directory of this user's that nobody else may write.
bool owndirectory(const struct stat& st) {
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 022) == 0;
}

}  // namespace

const char* const SESSIONS_FOLDER = "sessions";

std::string sessionsdirectory() {
  return statedirectory() + "/" + SESSIONS_FOLDER;
}

int openowndirectory(int dir, const char* name) {
  const int fd = openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !owndirectory(st)) {
    close(fd);
    return -1;
  }
  return fd;
}

int openownfile(int dir, const char* name, int flags) {
  const int fd = openat(dir, name, flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    close(fd);
    return -1;
  }
  return fd;
}
