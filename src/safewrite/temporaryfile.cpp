#include "safewrite/temporaryfile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include "platform/shutdown.h"

namespace {

// Keeps a temporary name within the length a directory entry may have.
constexpr size_t STEM_KEPT = 200;
constexpr char SUFFIX[] = ".XXXXXX";
constexpr size_t SUFFIX_LENGTH = sizeof SUFFIX - 1;
// A save keeps at most two temporaries at once: the new file and a copy of
// the old one.
constexpr int SLOTS = 4;
// Readable and writable by the owner alone.
constexpr mode_t PRIVATE = 0600;

// The names of the named temporaries that exist. The clean-up may run inside
// a signal handler, hence the plain fixed tables.
char names[SLOTS][PATH_MAX];
volatile sig_atomic_t used[SLOTS];

void removetemporaries() {
  for (int i = 0; i < SLOTS; ++i) {
    if (used[i] != 0) unlink(names[i]);
    used[i] = 0;
  }
}

// Enters the name `dir`/.`stem`.XXXXXX in the table before any file is made
// under it, so that the file never exists unlisted; -1 when it does not fit.
int takeslot(const std::string& dir, const std::string& stem) {
  const std::string name = dir + "/." + stem.substr(0, STEM_KEPT) + SUFFIX;
  if (name.size() >= PATH_MAX) return -1;
  for (int i = 0; i < SLOTS; ++i) {
    if (used[i] != 0) continue;
    std::memcpy(names[i], name.c_str(), name.size() + 1);
    used[i] = 1;
    addcleanup(removetemporaries);
    return i;
  }
  return -1;
}

// Puts random letters and digits in place of the name's "XXXXXX".
void randomsuffix(char* name) {
  static const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static unsigned long counter = 0;
  unsigned char bytes[SUFFIX_LENGTH - 1] = {};
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    unsigned long mix = static_cast<unsigned long>(getpid()) * 2654435761UL + ++counter;
    for (unsigned char& byte : bytes) {
      byte = static_cast<unsigned char>(mix);
      mix = mix * 6364136223846793005UL + 1442695040888963407UL;
    }
  }
  char* letters = name + std::strlen(name) - sizeof bytes;
  for (size_t i = 0; i < sizeof bytes; ++i) letters[i] = LETTERS[bytes[i] % (sizeof LETTERS - 1)];
}

}  // namespace

TemporaryFile::~TemporaryFile() {
  discard();
}

// An unnamed file is named later through the process's file table, or by
// the super-user through its descriptor alone.
bool TemporaryFile::open(const std::string& dir, const std::string& stem) {
  discard();
  if (access("/proc/self/fd", X_OK) != 0 && geteuid() != 0) return opennamed(dir, stem);
  fd_ = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, PRIVATE);
  if (fd_ < 0) return opennamed(dir, stem);
  return madeprivate(dir, stem);
}

bool TemporaryFile::opennamed(const std::string& dir, const std::string& stem) {
  discard();
  slot_ = takeslot(dir, stem);
  if (slot_ < 0) {
    errno = ENAMETOOLONG;
    return false;
  }
  fd_ = mkostemp(names[slot_], O_CLOEXEC);
  if (fd_ < 0) {
    used[slot_] = 0;
    slot_ = -1;
    return false;
  }
  return madeprivate(dir, stem);
}

// The umask may have taken the owner's own rights away at the creation.
bool TemporaryFile::madeprivate(const std::string& dir, const std::string& stem) {
  dir_ = dir;
  stem_ = stem;
  if (fchmod(fd_, PRIVATE) == 0) return true;
  const int error = errno;
  discard();
  errno = error;
  return false;
}

bool TemporaryFile::linkunnamed(const std::string& target) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno == EEXIST) return false;
  return linkat(fd_, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0;
}

// The rename is the one step; an unnamed file first gets a hidden name of its
// own beside the target, listed for the clean-up like any named temporary.
bool TemporaryFile::replace(const std::string& target) {
  if (fd_ < 0) return false;
  if (slot_ < 0) {
    slot_ = takeslot(dir_, stem_);
    if (slot_ < 0) return false;
    bool linked = false;
    for (int tries = 0; tries < 100 && !linked; ++tries) {
      randomsuffix(names[slot_]);
      linked = linkunnamed(names[slot_]);
      if (!linked && errno != EEXIST) break;
    }
    if (!linked) {
      used[slot_] = 0;
      slot_ = -1;
      return false;
    }
  }
  if (rename(names[slot_], target.c_str()) != 0) return false;
  used[slot_] = 0;
  slot_ = -1;
  close(fd_);
  fd_ = -1;
  return true;
}

void TemporaryFile::discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (slot_ >= 0) {
    unlink(names[slot_]);
    used[slot_] = 0;
  }
  slot_ = -1;
}
