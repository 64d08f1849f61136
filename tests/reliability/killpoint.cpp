// A library that a test preloads into a program (LD_PRELOAD) to end it by
// SIGKILL just before the Nth call by which it changes a file, N given by
// PIXRA_KILL_AT: a write, a sync, a change of length, room or permissions,
// and each name made, moved or removed. Without PIXRA_KILL_AT, or when the
// program makes fewer calls, it runs to its end; the calls themselves go on
// to the system unchanged.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void countcall() {
  static const long at = [] {
    const char* value = std::getenv("PIXRA_KILL_AT");
    return value != nullptr ? std::atol(value) : 0L;
  }();
  static long calls = 0;
  if (at > 0 && ++calls == at) raise(SIGKILL);
}

}  // namespace

// Each call counts, then goes on to the function of the same name that the
// library hides.
#define PASS_ON(result, name, params, args)                 \
  result name params {                                      \
    static const auto call = next<result(*) params>(#name); \
    countcall();                                            \
    return call args;                                       \
  }

extern "C" {

PASS_ON(ssize_t, write, (int fd, const void* bytes, size_t n), (fd, bytes, n))
PASS_ON(ssize_t, pwrite, (int fd, const void* bytes, size_t n, off_t at), (fd, bytes, n, at))
PASS_ON(ssize_t, pwrite64, (int fd, const void* bytes, size_t n, off64_t at), (fd, bytes, n, at))
PASS_ON(int, fsync, (int fd), (fd))
PASS_ON(int, fdatasync, (int fd), (fd))
PASS_ON(int, sync_file_range, (int fd, off64_t at, off64_t n, unsigned int flags),
        (fd, at, n, flags))
PASS_ON(int, fallocate, (int fd, int mode, off_t at, off_t n), (fd, mode, at, n))
PASS_ON(int, fallocate64, (int fd, int mode, off64_t at, off64_t n), (fd, mode, at, n))
PASS_ON(int, posix_fallocate, (int fd, off_t at, off_t n), (fd, at, n))
PASS_ON(int, posix_fallocate64, (int fd, off64_t at, off64_t n), (fd, at, n))
PASS_ON(int, ftruncate, (int fd, off_t n) noexcept, (fd, n))
PASS_ON(int, ftruncate64, (int fd, off64_t n) noexcept, (fd, n))
PASS_ON(int, fchmod, (int fd, mode_t mode) noexcept, (fd, mode))
PASS_ON(int, unlink, (const char* name) noexcept, (name))
PASS_ON(int, unlinkat, (int dir, const char* name, int flags) noexcept, (dir, name, flags))
PASS_ON(int, rename, (const char* from, const char* to) noexcept, (from, to))
PASS_ON(int, renameat, (int fromdir, const char* from, int todir, const char* to) noexcept,
        (fromdir, from, todir, to))
PASS_ON(int, link, (const char* from, const char* to) noexcept, (from, to))
PASS_ON(int, linkat, (int fromdir, const char* from, int todir, const char* to, int flags) noexcept,
        (fromdir, from, todir, to, flags))

}  // extern "C"
