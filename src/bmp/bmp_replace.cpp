#include "bmp/bmp_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/swapname.h"
#include "store/diskbuffer.h"

namespace {

// Keeps the temporary name within the length a directory entry may have.
constexpr size_t NAME_KEPT = 200;

// As many links in a row as the system itself follows.
constexpr int MAX_LINKS = 40;

// The file a save through `target` writes: symbolic links are followed to
// their end, also when the last one leads to no file yet. False for a loop
// of links.
bool followlinks(const char* target, std::string& path) {
  path = target;
  for (int links = 0; links <= MAX_LINKS; ++links) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) return errno != ELOOP;
    if (!S_ISLNK(status.st_mode)) return true;
    std::string next(PATH_MAX, '\0');
    const ssize_t length = readlink(path.c_str(), next.data(), next.size());
    if (length < 0 || static_cast<size_t>(length) >= next.size()) return false;
    next.resize(static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    path = next[0] == '/' || slash == std::string::npos ? next : path.substr(0, slash + 1) + next;
  }
  return false;
}

}  // namespace

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) abandon();
  delete[] block_;
}

bool ReplacingFile::open(const char* target) {
  // A swap file's name belongs to the program's stores: any copy of the
  // program may remove or truncate the file under it.
  if (!followlinks(target, target_) || isswapname(target) || isswapname(target_.c_str()))
    return false;
  // The new file keeps the old one's permissions; a new name gets the usual
  // ones for a file the user makes.
  mode_t mode;
  struct stat status;
  if (stat(target_.c_str(), &status) == 0) {
    // A live swap file is removed when the program ends: a picture saved
    // over it would be lost.
    if (S_ISDIR(status.st_mode) || DiskBuffer::isswapfile(status.st_dev, status.st_ino))
      return false;
    mode = status.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  const size_t slash = target_.rfind('/');
  const size_t namestart = slash == std::string::npos ? 0 : slash + 1;
  if (namestart == target_.size()) return false;
  temporary_ =
      target_.substr(0, namestart) + "." + target_.substr(namestart, NAME_KEPT) + ".XXXXXX";
  block_ = new (std::nothrow) uint8_t[BLOCK];
  if (block_ == nullptr) return false;
  fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd_ < 0) return false;
  if (fchmod(fd_, mode) != 0) {
    abandon();
    return false;
  }
  return true;
}

bool ReplacingFile::write(const uint8_t* bytes, size_t length) {
  while (length > 0 && !failed_) {
    if (used_ == BLOCK && !flush()) break;
    const size_t take = length < BLOCK - used_ ? length : BLOCK - used_;
    memcpy(block_ + used_, bytes, take);
    used_ += take;
    bytes += take;
    length -= take;
  }
  return !failed_;
}

bool ReplacingFile::flush() {
  size_t done = 0;
  while (done < used_) {
    const ssize_t wrote = ::write(fd_, block_ + done, used_ - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      failed_ = true;
      return false;
    }
    done += static_cast<size_t>(wrote);
  }
  // The disk starts on each block at once, while the next ones are made, so
  // that the sync of the commit has little left to wait for. A file system
  // that cannot start early simply leaves it all to the sync.
  sync_file_range(fd_, written_, used_, SYNC_FILE_RANGE_WRITE);
  written_ += used_;
  used_ = 0;
  return true;
}

bool ReplacingFile::commit() {
  if (fd_ < 0 || failed_ || !flush() || fsync(fd_) != 0) {
    abandon();
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 || rename(temporary_.c_str(), target_.c_str()) != 0) {
    unlink(temporary_.c_str());
    return false;
  }
  return true;
}

void ReplacingFile::abandon() {
  close(fd_);
  fd_ = -1;
  unlink(temporary_.c_str());
}
