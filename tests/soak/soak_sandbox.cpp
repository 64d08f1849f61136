#include "soak_sandbox.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Every change to the file system that the first two versions of Landlock
// can refuse. Truncating a path (a later version) is left out: the program
// truncates only files it has opened for writing, which needs the write
// right.
constexpr __u64 WRITES_V1 = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                            LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
                            LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                            LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
                            LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;

__u64 writesof(long version) {
  __u64 writes = WRITES_V1;
  if (version >= 2) writes |= LANDLOCK_ACCESS_FS_REFER;
  return writes;
}

bool failed(std::string& why, const char* what) {
  why = std::string(what) + ": " + std::strerror(errno);
  return false;
}

}  // namespace

bool confinewrites(const std::string& dir, std::string& why) {
  const long version =
      syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  if (version < 1) return failed(why, "Landlock is not available");
  landlock_ruleset_attr ruleset = {};
  ruleset.handled_access_fs = writesof(version);
  const int rules =
      static_cast<int>(syscall(SYS_landlock_create_ruleset, &ruleset, sizeof ruleset, 0));
  if (rules < 0) return failed(why, "cannot make a Landlock rule set");
  landlock_path_beneath_attr beneath = {};
  beneath.allowed_access = ruleset.handled_access_fs;
  beneath.parent_fd = open(dir.c_str(), O_PATH | O_CLOEXEC);
  const bool ok =
      beneath.parent_fd >= 0 &&
      syscall(SYS_landlock_add_rule, rules, LANDLOCK_RULE_PATH_BENEATH, &beneath, 0) == 0 &&
      prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
      syscall(SYS_landlock_restrict_self, rules, 0) == 0;
  if (!ok) failed(why, "cannot confine the writes");
  if (beneath.parent_fd >= 0) close(beneath.parent_fd);
  close(rules);
  return ok;
}
