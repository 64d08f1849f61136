#include "safewrite/saverepair.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/printable.h"
#include "platform/statedirectory.h"
#include "safewrite/filesteps.h"
#include "safewrite/saverecord.h"

namespace {

// Why a record's file was not repaired; empty when it was.
using Refusal = const char*;
constexpr Refusal REPAIRED = nullptr;

std::vector<std::string> entries(int dir) {
  std::vector<std::string> names;
  const int listed = dup(dir);
  DIR* list = listed >= 0 ? fdopendir(listed) : nullptr;
  if (list == nullptr) {
    if (listed >= 0) close(listed);
    return names;
  }
  for (const dirent* entry = readdir(list); entry != nullptr; entry = readdir(list)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
  }
  closedir(list);
  return names;
}

// A record is taken only as a regular file of the user's own that no
// running copy holds locked, still under its name once locked.
bool take(int dir, const std::string& name, int fd, struct stat& status) {
  struct stat named;
  return fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
         flock(fd, LOCK_EX | LOCK_NB) == 0 &&
         fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         named.st_dev == status.st_dev && named.st_ino == status.st_ino;
}

bool before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool same(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether the file open as `fd` is the one the record's save wrote, as that
// write could have left it: the same file and owner, a length between the
// old and the new one, and no change since that came before the save's.
bool aswritten(const RecordedTarget& t, int fd) {
  struct stat now;
  if (fstat(fd, &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != t.dev || now.st_ino != t.ino ||
      now.st_uid != t.uid)
    return false;
  const int64_t least = t.oldsize < t.newsize ? t.oldsize : t.newsize;
  const int64_t most = t.oldsize < t.newsize ? t.newsize : t.oldsize;
  return now.st_size >= least && now.st_size <= most &&
         (same(now.st_mtim, t.oldmtime) || !before(now.st_mtim, t.begun)) &&
         trusted(directoryof(t.path), now.st_uid);
}

// Puts the old bytes of `record` back into its file.
Refusal putback(const RecordedTarget& t, int record) {
  static uint8_t block[64 * 1024];
  const int fd = open(t.path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return errno == ENOENT  ? "it is gone"
           : errno == ELOOP ? "a symbolic link has taken its place"
                            : "it cannot be written";
  }
  Refusal refusal = REPAIRED;
  if (!aswritten(t, fd)) {
    refusal = "it changed since";
  } else if (!restorefromrecord(record, fd, t.oldsize, block, sizeof block)) {
    refusal = "its earlier bytes could not be written";
  }
  close(fd);
  return refusal;
}

void repair(int dir, const std::string& name) {
  const int fd = openat(dir, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat status;
  if (!take(dir, name, fd, status)) {
    close(fd);
    return;
  }
  const std::string where = printable(statedirectory() + "/" + RECORDS_DIRECTORY + "/" + name);
  uint8_t header[RECORD_HEADER];
  const ssize_t got = pread(fd, header, sizeof header, 0);
  RecordedTarget target;
  const RecordState state = readrecord(header, got > 0 ? static_cast<size_t>(got) : 0, target);
  if (state == RecordState::NOT_BEGUN) {
    unlinkat(dir, name.c_str(), 0);
  } else if (state == RecordState::DAMAGED ||
             status.st_size != static_cast<off_t>(RECORD_HEADER) + target.oldsize) {
    std::fprintf(stderr, "pixra: %s is a damaged record of a save, left as it is\n", where.c_str());
  } else if (const Refusal refusal = putback(target, fd); refusal != REPAIRED) {
    std::fprintf(stderr,
                 "pixra: a save into %s was cut short, but %s: the file is left as it is, "
                 "its earlier bytes are kept in %s\n",
                 printable(target.path).c_str(), refusal, where.c_str());
  } else {
    unlinkat(dir, name.c_str(), 0);
    syncdir(dir);
    std::fprintf(stderr, "pixra: a save into %s was cut short: its earlier bytes are put back\n",
                 printable(target.path).c_str());
  }
  close(fd);
}

}  // namespace

void repaircutsaves() {
  const int dir = openstatedirectory(RECORDS_DIRECTORY, false);
  if (dir < 0) return;
  for (const std::string& name : entries(dir)) repair(dir, name);
  close(dir);
}
