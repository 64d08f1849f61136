#include "safewrite/replacingfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "platform/printable.h"
#include "platform/quietthread.h"
#include "platform/swapname.h"
#include "safewrite/filesteps.h"
#include "store/diskbuffer.h"
#include "store/history.h"

namespace {

// As many links in a row as the system itself follows.
constexpr int MAX_LINKS = 40;
constexpr mode_t SETID = S_ISUID | S_ISGID;
// The first room reserved for a file; each reservation after it doubles
// what the file holds.
constexpr off_t FIRST_RESERVE = 1 << 20;

// The file a save through `target` writes: symbolic links are followed to
// their end, also when the last one leads to no file yet.
WriteFailure followlinks(const char* target, std::string& path) {
  path = target;
  for (int links = 0; links <= MAX_LINKS; ++links) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0)
      return errno == ELOOP ? WriteFailure::LINK_LOOP : WriteFailure::NONE;
    if (!S_ISLNK(status.st_mode)) return WriteFailure::NONE;
    if (!trusted(directoryof(path), status.st_uid)) return WriteFailure::OTHERS_LINK;
    std::string next(PATH_MAX, '\0');
    const ssize_t length = readlink(path.c_str(), next.data(), next.size());
    if (length <= 0 || static_cast<size_t>(length) >= next.size()) return WriteFailure::NOT_A_NAME;
    next.resize(static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    path = next[0] == '/' || slash == std::string::npos ? next : path.substr(0, slash + 1) + next;
  }
  return WriteFailure::LINK_LOOP;
}

// Where the new bytes of a file written in place gather when the working
// directory cannot take them: the temporary directory.
std::string temporarydir() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && dir[0] == '/' ? dir : "/tmp";
}

// Whether a new file in the place of `old` (open as `fd`) would change what
// the user has, `fresh` being one made in its directory.
bool mustkeepfile(int fd, const struct stat& old, const struct stat& fresh) {
  return old.st_nlink > 1 || old.st_uid != fresh.st_uid || old.st_gid != fresh.st_gid ||
         flistxattr(fd, nullptr, 0) > 0;
}

// The path of `target` from the root, for a record that a start in another
// directory reads.
std::string absolutepath(const std::string& target) {
  if (target[0] == '/') return target;
  char here[PATH_MAX];
  return getcwd(here, sizeof here) != nullptr ? std::string(here) + "/" + target : target;
}

}  // namespace

ReplacingFile::~ReplacingFile() {
  abandon();
  delete[] block_;
}

bool ReplacingFile::fail(WriteFailure why) {
  if (failure_ == WriteFailure::NONE) {
    failure_ = why;
    std::fprintf(stderr, "pixra: cannot save %s: %s\n", printable(given_).c_str(), describe(why));
  }
  return false;
}

bool ReplacingFile::failwitherrno(WriteFailure otherwise) {
  return fail(failurefromerrno(errno, otherwise));
}

void ReplacingFile::giveup(WriteFailure why) {
  fail(why);
  abandon();
}

bool ReplacingFile::open(const char* target) {
  given_ = target;
  // A swap file's name belongs to the program's stores: any copy of the
  // program may remove or truncate the file under it.
  const WriteFailure followed = followlinks(target, target_);
  if (followed != WriteFailure::NONE) return fail(followed);
  if (isswapname(target) || isswapname(target_.c_str())) return fail(WriteFailure::SWAP_NAME);
  const size_t slash = target_.rfind('/');
  dir_ = directoryof(target_);
  name_ = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  if (name_.empty()) return fail(WriteFailure::NOT_A_NAME);
  block_ = new (std::nothrow) uint8_t[BLOCK];
  if (block_ == nullptr) return fail(WriteFailure::NO_MEMORY);
  struct stat named;
  if (lstat(target_.c_str(), &named) == 0) return openexisting(named);
  return errno == ENOENT ? opennew() : failwitherrno(WriteFailure::NO_DIRECTORY);
}

// The file's blocks are taken ahead of the bytes where the file system can,
// which takes about a quarter off the writes that follow; the room reserved
// past the last byte is given back at the commit. Where the file system
// cannot, or the disk is too full, the writes find out for themselves.
void ReplacingFile::reserve(uint64_t end) {
  if (static_cast<off_t>(end) <= reserved_) return;
  const off_t want = std::max({static_cast<off_t>(end), 2 * reserved_, FIRST_RESERVE});
  if (fallocate(fd_, FALLOC_FL_KEEP_SIZE, reserved_, want - reserved_) == 0) reserved_ = want;
}

// A new name gets the usual permissions of a file the user makes.
bool ReplacingFile::opennew() {
  const mode_t mask = umask(0);
  umask(mask);
  if (!temporary_.open(dir_, name_)) return failwitherrno(WriteFailure::READ_ONLY);
  fd_ = temporary_.fd();
  mode_ = 0666 & ~mask;
  return true;
}

// Only a regular file that the user may write is replaced; a FIFO, a device
// or a socket never is, nor a file of another user in a shared directory.
// The decision is taken on the file opened, so that a file put in its place
// meanwhile is not written.
bool ReplacingFile::openexisting(const struct stat& named) {
  if (!S_ISREG(named.st_mode)) return fail(WriteFailure::NOT_REGULAR);
  const int fd = ::open(target_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return failwitherrno(WriteFailure::READ_ONLY);
  struct stat old;
  WriteFailure refused = WriteFailure::NONE;
  if (fstat(fd, &old) != 0 || !S_ISREG(old.st_mode) || old.st_dev != named.st_dev ||
      old.st_ino != named.st_ino) {
    refused = WriteFailure::NOT_REGULAR;
  } else if (DiskBuffer::isswapfile(old.st_dev, old.st_ino) ||
             History::ishistoryfile(old.st_dev, old.st_ino)) {
    refused = WriteFailure::SWAP_NAME;
  } else if (!trusted(dir_, old.st_uid)) {
    refused = WriteFailure::OTHERS_FILE;
  }
  if (refused != WriteFailure::NONE) {
    close(fd);
    return fail(refused);
  }
  // The new file keeps the old one's permissions, without the set-ID bits
  // that any write by another user clears.
  struct stat fresh;
  if (temporary_.open(dir_, name_) && fstat(temporary_.fd(), &fresh) == 0 &&
      !mustkeepfile(fd, old, fresh)) {
    replaced_ = fd;
    fd_ = temporary_.fd();
    mode_ = old.st_mode & 07777 & ~SETID;
    return true;
  }
  temporary_.discard();
  return openinplace(fd, old);
}

// The old bytes are kept in the record before any new one is taken, and the
// new ones gather in a temporary file of their own until the commit. The
// record is refused for a relative path too long to make absolute.
bool ReplacingFile::openinplace(int fd, const struct stat& old) {
  inplace_ = fd;
  oldsize_ = old.st_size;
  const std::string path = absolutepath(target_);
  const WriteFailure kept =
      path[0] == '/' ? record_.make(fd, old, path, block_, BLOCK) : WriteFailure::NOT_A_NAME;
  if (kept != WriteFailure::NONE) {
    fail(kept);
    abandon();
    return false;
  }
  if (!maketemporary(temporary_)) {
    failwitherrno(WriteFailure::NO_ROOM);
    abandon();
    return false;
  }
  fd_ = temporary_.fd();
  return true;
}

bool ReplacingFile::maketemporary(TemporaryFile& file) {
  for (const std::string& dir : {std::string("."), temporarydir()}) {
    if (file.open(dir, name_)) return true;
  }
  return false;
}

// Small pieces gather in the block; once the block is out, a piece at least
// a block long goes to the file straight from the caller's memory.
bool ReplacingFile::write(const uint8_t* bytes, size_t length) {
  while (length > 0 && failure_ == WriteFailure::NONE) {
    if (used_ == 0 && length >= BLOCK) return put(bytes, length);
    const size_t take = length < BLOCK - used_ ? length : BLOCK - used_;
    memcpy(block_ + used_, bytes, take);
    used_ += take;
    bytes += take;
    length -= take;
    if (used_ == BLOCK && !flush()) break;
  }
  return failure_ == WriteFailure::NONE;
}

bool ReplacingFile::flush() {
  const bool wrote = put(block_, used_);
  used_ = 0;
  return wrote;
}

bool ReplacingFile::put(const uint8_t* bytes, size_t length) {
  if (failure_ != WriteFailure::NONE) return false;
  if (fd_ < 0) return fail(WriteFailure::DISK_ERROR);
  if (length > static_cast<uint64_t>(INT64_MAX - written_)) return fail(WriteFailure::NO_ROOM);
  reserve(static_cast<uint64_t>(written_) + length);
  size_t done = 0;
  while (done < length) {
    const ssize_t wrote = ::write(fd_, bytes + done, length - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return failwitherrno(WriteFailure::DISK_ERROR);
    if (wrote == 0) return fail(WriteFailure::NO_ROOM);
    done += static_cast<size_t>(wrote);
  }
  written_ += static_cast<off_t>(length);
  // The disk starts on every few megabytes at once, while the next ones are
  // made, so that the sync of the commit has little left to wait for. A file
  // system that cannot start early simply leaves it all to the sync.
  if (written_ - started_ >= static_cast<off_t>(WRITEBACK)) {
    sync_file_range(fd_, started_, written_ - started_, SYNC_FILE_RANGE_WRITE);
    started_ = written_;
  }
  return true;
}

// The new file gets its permissions and gives back the room reserved past
// its end, reaches the disk, and only then takes the target's name.
bool ReplacingFile::commit() {
  if (failure_ != WriteFailure::NONE || !flush()) {
    abandon();
    return false;
  }
  if (inplace_ >= 0) return commitinplace();
  if ((reserved_ > written_ && ftruncate(fd_, written_) != 0) || fchmod(fd_, mode_) != 0 ||
      fsync(fd_) != 0) {
    failwitherrno(WriteFailure::DISK_ERROR);
    abandon();
    return false;
  }
  if (!temporary_.replace(target_)) {
    failwitherrno(WriteFailure::READ_ONLY);
    abandon();
    return false;
  }
  fd_ = -1;
  const bool synced = syncdir(dir_) || failwitherrno(WriteFailure::DISK_ERROR);
  closereplaced();
  return synced;
}

// The file replaced has no name any more: the system gives back its pages
// and its blocks at the close of its last descriptor, some 40 ms for a file
// of 128 MB, which the save need not wait for.
void ReplacingFile::closereplaced() {
  if (replaced_ < 0) return;
  const int fd = replaced_;
  replaced_ = -1;
  std::thread closer;
  if (startquietly(closer, [fd] { close(fd); })) {
    closer.detach();
  } else {
    close(fd);
  }
}

// The record is completed and on the disk before the file changes. The
// whole length is reserved in the file first, so that a full disk fails
// before a byte of the old file changes; then the new bytes are copied over
// the old ones and the file ends where they end. The old bytes are put back
// on any failure, or on an end by a signal, from before the reservation on,
// which may lengthen the file already. Once the new bytes are on the disk the
// record goes. A set-ID bit left by a write of the owner or the super-user
// is cleared as well.
bool ReplacingFile::commitinplace() {
  if (!record_.begin(written_)) {
    failwitherrno(WriteFailure::DISK_ERROR);
    abandon();
    return false;
  }
  const int error = written_ > 0 ? posix_fallocate(inplace_, 0, written_) : 0;
  if (error != 0 || !copyin()) {
    if (error != 0) {
      fail(failurefromerrno(error, WriteFailure::NO_ROOM));
    } else {
      failwitherrno(WriteFailure::DISK_ERROR);
    }
    abandon();
    return false;
  }
  struct stat now;
  if (fstat(inplace_, &now) == 0 && (now.st_mode & SETID) != 0)
    fchmod(inplace_, now.st_mode & 07777 & ~SETID);
  const bool finished = record_.finish() || failwitherrno(WriteFailure::DISK_ERROR);
  close(inplace_);
  inplace_ = -1;
  fd_ = -1;
  temporary_.discard();
  return finished;
}

bool ReplacingFile::copyin() {
  return copybytes(fd_, 0, inplace_, 0, written_, block_, BLOCK) &&
         (written_ >= oldsize_ || ftruncate(inplace_, written_) == 0) && fsync(inplace_) == 0;
}

void ReplacingFile::abandon() {
  if (replaced_ >= 0) close(replaced_);
  replaced_ = -1;
  record_.abandon();
  if (inplace_ >= 0) close(inplace_);
  inplace_ = -1;
  fd_ = -1;
  temporary_.discard();
}
