/*
 * Answers questions about a path's directory, copies byte ranges between descriptors and syncs
 * directories. The functions share no state; the path form of syncdir opens the directory for the
 * descriptor form.
 */
#include "safewrite/filesteps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

std::string directoryof(const std::string& path) {
  const size_t slash = path.rfind('/');
  // "a" gives ".", "/a" gives "/", "/b/c" gives "/b".
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

bool trusted(const std::string& dir, uid_t uid) {
  struct stat status;
  if (stat(dir.c_str(), &status) != 0) return false;
  // Mode 1777 is shared; 0755 is not, so any uid passes there.
  const bool shared = (status.st_mode & S_ISVTX) != 0 && (status.st_mode & S_IWOTH) != 0;
  return !shared || uid == geteuid() || uid == status.st_uid;
}

bool copybytes(int from, off_t fromat, int to, off_t toat, off_t length, uint8_t* block,
               size_t blocksize) {
  for (off_t at = 0; at < length;) {
    const size_t want =
        length - at < static_cast<off_t>(blocksize) ? static_cast<size_t>(length - at) : blocksize;
    const ssize_t got = pread(from, block, want, fromat + at);
    if (got < 0 && errno == EINTR) continue;
    // A read of 0 means the source ended before `length`, which fails the copy.
    if (got <= 0) return false;
    // pwrite may take only part of the block; the rest goes out before the next read.
    for (ssize_t done = 0; done < got;) {
      const ssize_t wrote =
          pwrite(to, block + done, static_cast<size_t>(got - done), toat + at + done);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) return false;
      done += wrote;
    }
    at += got;
  }
  return true;
}

// A file system whose directories cannot be synced (EINVAL) keeps its
// entries by its own means.
bool syncdir(int dirfd) {
  return fsync(dirfd) == 0 || errno == EINVAL;
}

bool syncdir(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = syncdir(fd);
  close(fd);
  return synced;
}
