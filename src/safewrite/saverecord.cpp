#include "safewrite/saverecord.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/printable.h"
#include "platform/shutdown.h"
#include "platform/statedirectory.h"
#include "safewrite/filesteps.h"

namespace {

// The header: the mark, a checksum of the rest, the fields as 64-bit
// little-endian numbers in the order of FIELDS, then the path.
constexpr char MAGIC[8] = {'P', 'X', 'R', 'S', 'A', 'V', 'E', '1'};
constexpr size_t CHECKSUM_AT = 8;
constexpr size_t FIELDS_AT = 16;
constexpr size_t FIELDS = 10;  // dev, ino, uid, old size, old mtime (2), new size, begun (2), path
constexpr size_t PATH_AT = FIELDS_AT + 8 * FIELDS;
constexpr long NANOSECONDS = 1000000000L;
constexpr size_t STEM_KEPT = 200;
constexpr char SUFFIX[] = ".XXXXXX";
constexpr mode_t PRIVATE = 0600;

void put64(uint8_t* at, uint64_t value) {
  for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t get64(const uint8_t* at) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

// FNV-1a, 64 bits.
uint64_t checksum(const uint8_t* bytes, size_t length) {
  uint64_t hash = 14695981039346656037ULL;
  for (size_t i = 0; i < length; ++i) hash = (hash ^ bytes[i]) * 1099511628211ULL;
  return hash;
}

bool validtime(uint64_t seconds, uint64_t nanoseconds, timespec& time) {
  if (seconds > static_cast<uint64_t>(INT64_MAX) ||
      nanoseconds >= static_cast<uint64_t>(NANOSECONDS))
    return false;
  time.tv_sec = static_cast<time_t>(seconds);
  time.tv_nsec = static_cast<long>(nanoseconds);
  return true;
}

// The clean-up on a signal: the file written in place gets its old bytes
// back while the record is begun, and the record goes once the file is
// whole. A record whose bytes could not go back stays for the next start.
char recordpath[PATH_MAX];
volatile sig_atomic_t recordnamed = 0;
volatile sig_atomic_t recordbegun = 0;
int recordfd = -1;
int targetfd = -1;
off_t targetsize = 0;
uint8_t restoreblock[64 * 1024];

void endrecord() {
  if (recordbegun != 0) {
    if (!restorefromrecord(recordfd, targetfd, targetsize, restoreblock, sizeof restoreblock))
      recordnamed = 0;
    recordbegun = 0;
  }
  if (recordnamed != 0) unlink(recordpath);
  recordnamed = 0;
}

// The record's name, in the table of the clean-up before the file is made
// under it; false when it does not fit.
bool namerecord(const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string stem = target.substr(slash == std::string::npos ? 0 : slash + 1);
  const std::string name =
      statedirectory() + "/" + RECORDS_DIRECTORY + "/" + stem.substr(0, STEM_KEPT) + SUFFIX;
  if (name.size() >= sizeof recordpath) return false;
  std::memcpy(recordpath, name.c_str(), name.size() + 1);
  recordnamed = 1;
  addcleanup(endrecord);
  return true;
}

// Whether the file `fd` is locked by this process and still named `name`
// in the directory `dir`: the start of another copy may have found it
// before the lock, without a header yet, and removed it as one left by a
// run that was killed.
bool lockedundername(int fd, int dir, const char* name) {
  struct stat held;
  struct stat named;
  return flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 &&
         fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

WriteFailure roomorstate(int error) {
  return error == ENOSPC || error == EDQUOT ? WriteFailure::NO_ROOM
                                            : WriteFailure::NO_STATE_DIRECTORY;
}

}  // namespace

bool writerecordheader(const RecordedTarget& t, uint8_t* header) {
  std::memset(header, 0, RECORD_HEADER);
  if (t.path.size() > RECORD_HEADER - PATH_AT) return false;
  std::memcpy(header, MAGIC, sizeof MAGIC);
  const uint64_t fields[FIELDS] = {t.dev,
                                   t.ino,
                                   t.uid,
                                   static_cast<uint64_t>(t.oldsize),
                                   static_cast<uint64_t>(t.oldmtime.tv_sec),
                                   static_cast<uint64_t>(t.oldmtime.tv_nsec),
                                   static_cast<uint64_t>(t.newsize),
                                   static_cast<uint64_t>(t.begun.tv_sec),
                                   static_cast<uint64_t>(t.begun.tv_nsec),
                                   t.path.size()};
  for (size_t i = 0; i < FIELDS; ++i) put64(header + FIELDS_AT + 8 * i, fields[i]);
  std::copy(t.path.begin(), t.path.end(), header + PATH_AT);
  put64(header + CHECKSUM_AT, checksum(header + FIELDS_AT, PATH_AT - FIELDS_AT + t.path.size()));
  return true;
}

RecordState readrecord(const uint8_t* header, size_t length, RecordedTarget& target) {
  static const uint8_t ZEROS[sizeof MAGIC] = {};
  if (length < sizeof MAGIC || std::memcmp(header, ZEROS, sizeof MAGIC) == 0)
    return RecordState::NOT_BEGUN;
  if (std::memcmp(header, MAGIC, sizeof MAGIC) != 0 || length < PATH_AT)
    return RecordState::DAMAGED;
  uint64_t fields[FIELDS];
  for (size_t i = 0; i < FIELDS; ++i) fields[i] = get64(header + FIELDS_AT + 8 * i);
  const uint64_t pathlength = fields[9];
  if (pathlength == 0 || pathlength > length - PATH_AT ||
      get64(header + CHECKSUM_AT) != checksum(header + FIELDS_AT, PATH_AT - FIELDS_AT + pathlength))
    return RecordState::DAMAGED;
  target.path.assign(reinterpret_cast<const char*>(header + PATH_AT), pathlength);
  if (target.path[0] != '/' || target.path.find('\0') != std::string::npos ||
      fields[3] > static_cast<uint64_t>(INT64_MAX) - RECORD_HEADER ||
      fields[6] > static_cast<uint64_t>(INT64_MAX) ||
      !validtime(fields[4], fields[5], target.oldmtime) ||
      !validtime(fields[7], fields[8], target.begun))
    return RecordState::DAMAGED;
  target.dev = fields[0];
  target.ino = fields[1];
  target.uid = fields[2];
  target.oldsize = static_cast<int64_t>(fields[3]);
  target.newsize = static_cast<int64_t>(fields[6]);
  return RecordState::BEGUN;
}

bool restorefromrecord(int record, int target, off_t size, uint8_t* block, size_t blocksize) {
  return copybytes(record, RECORD_HEADER, target, 0, size, block, blocksize) &&
         ftruncate(target, size) == 0 && fsync(target) == 0;
}

SaveRecord::~SaveRecord() {
  abandon();
}

WriteFailure SaveRecord::make(int fd, const struct stat& old, const std::string& target,
                              uint8_t* block, size_t blocksize) {
  abandon();
  if (PATH_AT + target.size() > RECORD_HEADER) return WriteFailure::NOT_A_NAME;
  dir_ = openstatedirectory(RECORDS_DIRECTORY, true);
  if (dir_ < 0 || !create(target)) {
    const int error = errno;
    abandon();
    return roomorstate(error);
  }
  file_ = fd;
  block_ = block;
  blocksize_ = blocksize;
  if (!copybytes(fd, 0, fd_, RECORD_HEADER, old.st_size, block, blocksize)) {
    const int error = errno;
    abandon();
    return roomorstate(error);
  }
  // The disk starts on the copy at once, so that the sync before the first
  // change of the file finds little left to write.
  sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  target_ = {target, old.st_dev, old.st_ino, old.st_uid, old.st_size, 0, old.st_mtim, {}};
  return WriteFailure::NONE;
}

// A file that another copy's start removed before it was locked is made
// again under a new name.
bool SaveRecord::create(const std::string& target) {
  for (int tries = 0; tries < 3; ++tries) {
    if (!namerecord(target)) return false;
    fd_ = mkostemp(recordpath, O_CLOEXEC);
    if (fd_ < 0) {
      recordnamed = 0;
      return false;
    }
    if (fchmod(fd_, PRIVATE) != 0) return false;
    if (lockedundername(fd_, dir_, std::strrchr(recordpath, '/') + 1)) return true;
    ::close(fd_);
    fd_ = -1;
  }
  return false;
}

// The time is the system's coarse clock, which the file's next change time
// cannot be earlier than.
bool SaveRecord::begin(off_t newsize) {
  if (fd_ < 0) return false;
  target_.newsize = newsize;
  clock_gettime(CLOCK_REALTIME_COARSE, &target_.begun);
  uint8_t header[RECORD_HEADER];
  if (!writerecordheader(target_, header) ||
      pwrite(fd_, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) ||
      fsync(fd_) != 0 || !syncdir(dir_))
    return false;
  recordfd = fd_;
  targetfd = file_;
  targetsize = target_.oldsize;
  recordbegun = 1;
  return true;
}

bool SaveRecord::finish() {
  recordbegun = 0;
  const bool removed = fd_ < 0 || (unlink(recordpath) == 0 && syncdir(dir_));
  recordnamed = 0;
  close();
  return removed;
}

// While the old bytes go back, a signal's clean-up puts them back whole
// itself before the program ends.
void SaveRecord::abandon() {
  if (recordbegun != 0) {
    const bool restored = restorefromrecord(fd_, file_, target_.oldsize, block_, blocksize_);
    recordbegun = 0;
    if (!restored) {
      std::fprintf(stderr, "pixra: cannot put back the earlier bytes of %s; the next start does\n",
                   printable(target_.path).c_str());
      recordnamed = 0;
    }
  }
  if (recordnamed != 0) unlink(recordpath);
  recordnamed = 0;
  close();
}

void SaveRecord::close() {
  if (fd_ >= 0) ::close(fd_);
  if (dir_ >= 0) ::close(dir_);
  fd_ = -1;
  dir_ = -1;
  file_ = -1;
}
