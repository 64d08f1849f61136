#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

// No room for a large store while it lives: files cannot grow at all, and
// the process may map only `margin` more bytes than it holds already. A store
// larger than that finds room neither in a swap file nor in memory, as on a
// full disk in a full memory. With `slack` the heap keeps a free megabyte
// for the small allocations of a message box, since a heap that had to grow
// would ask for a megabyte at least. The soft limits are put back when it
// goes.
class RoomLimit {
 public:
  explicit RoomLimit(size_t margin, bool slack = true) {
    // The free blocks lie below one still held, so the heap is not trimmed.
    if (slack) {
      void* blocks[SLACK_BLOCKS];
      for (void*& block : blocks) block = std::malloc(SLACK_BLOCK);
      held_ = std::malloc(SLACK_BLOCK);
      for (void* block : blocks) std::free(block);
    }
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
    std::free(held_);
  }
  RoomLimit(const RoomLimit&) = delete;
  RoomLimit& operator=(const RoomLimit&) = delete;

 private:
  static constexpr int SLACK_BLOCKS = 64;
  static constexpr size_t SLACK_BLOCK = 16 * 1024;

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
  void* held_ = nullptr;
};
