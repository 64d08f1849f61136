/*
 * Works out where the program's state is kept, from the environment or the password database, and
 * opens it as a descriptor. Paths are used only down to the state home; from there
 * openowndirectory takes each step relative to the descriptor opened before it, so renaming a
 * directory meanwhile does not redirect the next step.
 */
#include "platform/statedirectory.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr mode_t PRIVATE_DIRECTORY = 0700;
// The state directory under the home directory where XDG_STATE_HOME names
// none.
constexpr char STATE_HOME[] = ".local/state";

std::string home() {
  const char* env = std::getenv("HOME");
  if (env != nullptr && env[0] == '/') return env;
  const passwd* user = getpwuid(geteuid());
  return user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/' ? user->pw_dir : "";
}

// Makes the directories of `path` that are missing; those there already are
// left as they are. The last one's failure is errno's.
bool makepath(const std::string& path) {
  // Starting at 1 passes over the root's slash: "/a/b" makes "/a" here and "/a/b" in the last
  // mkdir.
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), PRIVATE_DIRECTORY);
  }
  return mkdir(path.c_str(), PRIVATE_DIRECTORY) == 0 || errno == EEXIST;
}

}  // namespace

std::string xdgdirectory(const char* variable, const char* underhome) {
  const char* given = std::getenv(variable);
  if (given != nullptr && given[0] == '/') return given;
  const std::string h = home();
  return h.empty() ? h : h + "/" + underhome;
}

std::string statedirectory() {
  const std::string state = xdgdirectory("XDG_STATE_HOME", STATE_HOME);
  return state.empty() ? state : state + "/pixra";
}

int openowndirectory(int dir, const char* name, bool make) {
  if (make && mkdirat(dir, name, PRIVATE_DIRECTORY) != 0 && errno != EEXIST) return -1;
  const int fd = openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat status;
  // The open descriptor is checked rather than the name, so the directory checked is the one
  // returned. Only bits for group or others cause a change of mode: 0750 becomes 0700, while 0500
  // stays.
  if (fstat(fd, &status) != 0 || status.st_uid != geteuid() ||
      ((status.st_mode & 077) != 0 && fchmod(fd, PRIVATE_DIRECTORY) != 0)) {
    close(fd);
    errno = EACCES;
    return -1;
  }
  return fd;
}

int openstatedirectory(const std::string& sub, bool make) {
  const std::string state = xdgdirectory("XDG_STATE_HOME", STATE_HOME);
  if (state.empty()) {
    errno = ENOENT;
    return -1;
  }
  if (make && !makepath(state)) return -1;
  const int base = ::open(state.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (base < 0) return -1;
  const int own = openowndirectory(base, "pixra", make);
  close(base);
  if (own < 0 || sub.empty()) return own;
  const int fd = openowndirectory(own, sub.c_str(), make);
  // close may overwrite errno, which the caller reads for the reason openowndirectory failed.
  const int error = errno;
  close(own);
  errno = error;
  return fd;
}
