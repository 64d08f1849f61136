// A library that a test preloads into a program (LD_PRELOAD) to record, in
// order, the calls by which a save puts its bytes on the disk and gives the
// file its name: each write to a regular file, fsync and fdatasync of a file
// or a directory, and each rename. Each call becomes one line of the file
// that PIXRA_CALLS_LOG names: the call, the file it concerns as
// "device:inode" and, for a rename, the new name. The calls themselves go on
// to the system unchanged, errno included.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using WriteCall = ssize_t (*)(int, const void*, size_t);

void note(const char* call, const struct stat& file, const char* to) {
  const char* log = std::getenv("PIXRA_CALLS_LOG");
  if (log == nullptr) return;
  char line[PATH_MAX + 64];
  const int n = std::snprintf(line, sizeof line, "%s %lu:%lu %s\n", call,
                              static_cast<unsigned long>(file.st_dev),
                              static_cast<unsigned long>(file.st_ino), to != nullptr ? to : "-");
  if (n <= 0 || static_cast<size_t>(n) >= sizeof line) return;
  const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  static const WriteCall write = next<WriteCall>("write");
  (void)!write(fd, line, static_cast<size_t>(n));
  close(fd);
}

// A call on a descriptor, noted when it names a regular file (or for the
// syncs a directory), whatever its result; errno stays as the call left it.
void notefd(const char* call, int fd, bool directories) {
  const int saved = errno;
  struct stat file;
  if (fstat(fd, &file) == 0 && (S_ISREG(file.st_mode) || (directories && S_ISDIR(file.st_mode))))
    note(call, file, nullptr);
  errno = saved;
}

// A rename is noted before it is made, with the file that takes the name.
void noterename(int dirfd, const char* from, const char* to) {
  const int saved = errno;
  struct stat file;
  if (fstatat(dirfd, from, &file, AT_SYMLINK_NOFOLLOW) == 0) note("rename", file, to);
  errno = saved;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* bytes, size_t n) {
  static const WriteCall call = next<WriteCall>("write");
  const ssize_t done = call(fd, bytes, n);
  if (done > 0) notefd("write", fd, false);
  return done;
}

ssize_t pwrite(int fd, const void* bytes, size_t n, off_t at) {
  static const auto call = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  const ssize_t done = call(fd, bytes, n, at);
  if (done > 0) notefd("write", fd, false);
  return done;
}

ssize_t pwrite64(int fd, const void* bytes, size_t n, off64_t at) {
  static const auto call = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  const ssize_t done = call(fd, bytes, n, at);
  if (done > 0) notefd("write", fd, false);
  return done;
}

int fsync(int fd) {
  static const auto call = next<int (*)(int)>("fsync");
  const int result = call(fd);
  notefd("fsync", fd, true);
  return result;
}

int fdatasync(int fd) {
  static const auto call = next<int (*)(int)>("fdatasync");
  const int result = call(fd);
  notefd("fsync", fd, true);
  return result;
}

int rename(const char* from, const char* to) noexcept {
  static const auto call = next<int (*)(const char*, const char*)>("rename");
  noterename(AT_FDCWD, from, to);
  return call(from, to);
}

int renameat(int fromdir, const char* from, int todir, const char* to) noexcept {
  static const auto call = next<int (*)(int, const char*, int, const char*)>("renameat");
  noterename(fromdir, from, to);
  return call(fromdir, from, todir, to);
}

int renameat2(int fromdir, const char* from, int todir, const char* to, unsigned flags) noexcept {
  static const auto call = next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  noterename(fromdir, from, to);
  return call(fromdir, from, todir, to, flags);
}

}  // extern "C"
