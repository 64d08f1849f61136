#include "safewrite/statedirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr mode_t PRIVATE_DIRECTORY = 0700;

// The user's state directory as the XDG base directories define it.
std::string xdgstatehome() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return state;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state";
  return "";
}

// Makes the directories of `path` that are missing, each private to the
// user as the XDG base directories ask; the last one's failure is errno's.
bool makepath(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), PRIVATE_DIRECTORY);
  }
  return mkdir(path.c_str(), PRIVATE_DIRECTORY) == 0 || errno == EEXIST;
}

// Opens `name` in `at`, a directory of the user's own that no one else may
// write, made when `make`.
int openown(int at, const char* name, bool make) {
  if (make && mkdirat(at, name, PRIVATE_DIRECTORY) != 0 && errno != EEXIST) return -1;
  const int fd = openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status;
  if (fstat(fd, &status) != 0 || status.st_uid != geteuid() ||
      (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    close(fd);
    errno = EACCES;
    return -1;
  }
  return fd;
}

}  // namespace

std::string statedirectory() {
  const std::string home = xdgstatehome();
  return home.empty() ? home : home + "/pixra";
}

int openstatedirectory(const std::string& sub, bool make) {
  const std::string home = xdgstatehome();
  if (home.empty()) {
    errno = ENOENT;
    return -1;
  }
  if (make && !makepath(home)) return -1;
  const int base = ::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (base < 0) return -1;
  const int own = openown(base, "pixra", make);
  close(base);
  if (own < 0 || sub.empty()) return own;
  const int fd = openown(own, sub.c_str(), make);
  const int error = errno;
  close(own);
  errno = error;
  return fd;
}
