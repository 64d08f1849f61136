/*
 * Builds the sessions path and opens files, checking type and owner on the open descriptor, not
 * the name.
 */
#include "session/ownfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/statedirectory.h"

const char* const SESSIONS_FOLDER = "sessions";

std::string sessionsdirectory() {
  return statedirectory() + "/" + SESSIONS_FOLDER;
}

int openownfile(int dir, const char* name, int flags) {
  // Without O_NONBLOCK, opening a FIFO could hang here, before the type check below.
  const int fd = openat(dir, name, flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    close(fd);
    return -1;
  }
  return fd;
}
