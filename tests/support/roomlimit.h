#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

// No room for a large store while it lives: files cannot grow at all, and
// the process may map only `margin` more bytes than it holds already. A store
// larger than that finds room neither in a swap file nor in memory, as on a
// full disk in a full memory. The soft limits are put back when it goes.
class RoomLimit {
 public:
  explicit RoomLimit(size_t margin) {
    getrlimit(RLIMIT_AS, &space_);
    getrlimit(RLIMIT_FSIZE, &files_);
    sigaction(SIGXFSZ, nullptr, &xfsz_);
    signal(SIGXFSZ, SIG_IGN);
    rlimit files = files_;
    files.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &files);
    rlimit space = space_;
    space.rlim_cur = inuse() + margin;
    setrlimit(RLIMIT_AS, &space);
  }
  ~RoomLimit() {
    setrlimit(RLIMIT_AS, &space_);
    setrlimit(RLIMIT_FSIZE, &files_);
    sigaction(SIGXFSZ, &xfsz_, nullptr);
  }
  RoomLimit(const RoomLimit&) = delete;
  RoomLimit& operator=(const RoomLimit&) = delete;

 private:
  // The bytes of address space the process holds.
  static size_t inuse() {
    size_t pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
      std::fclose(statm);
    }
    return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
  }

  rlimit space_{};
  rlimit files_{};
  struct sigaction xfsz_ {};
};
