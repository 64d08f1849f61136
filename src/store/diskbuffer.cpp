#include "store/diskbuffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "platform/quietthread.h"
#include "platform/swapname.h"
#include "store/livefiles.h"

namespace {

constexpr int NAMES = LiveFiles::NAMES;

// The run-wide name counters: the first store of a run is "Pixra00.swp".
int id1 = 0;
int id2 = -1;

// The names that belong to a live store of this process.
LiveFiles swapfiles(swapname);

// Advances the counters to the next name and returns its number 0-99.
int nextslot() {
  id2 = id2 + 1;
  if (id2 == 10) {
    id2 = 0;
    id1 = id1 + 1;
  }
  if (id1 == 10) {
    id1 = 0;
    id2 = 0;
  }
  return id1 * 10 + id2;
}

// Stores from this size on are closed by a thread of their own.
constexpr uint32_t LARGE_STORE = 4u << 20;

// Unmaps and closes a removed swap file. The system gives the file's pages
// back at the close, which for a large store takes as long as writing them
// did, and unmapping a large store's pages takes a good part of that again,
// so a thread of its own does both and the command that dropped the store
// goes on at once (started quietly: a signal's clean-up, run on the main
// thread, waits there while a swap file is being taken).
void closeremoved(int fd, void* map, uint32_t size) {
  std::thread closer;
  if (size >= LARGE_STORE && startquietly(closer, [fd, map, size] {
        munmap(map, size);
        close(fd);
      })) {
    closer.detach();
    return;
  }
  // A small store, or no thread to be had: the unmapping and the close are
  // done here.
  if (size > 0) munmap(map, size);
  close(fd);
}

}  // namespace

DiskBuffer::DiskBuffer(unsigned long size) {
  if (place(static_cast<uint32_t>(size), 1, nullptr)) return;
  fputs("ERROR:MEMORY\n", stdout);
  fflush(stdout);
  _Exit(1);
}

DiskBuffer* DiskBuffer::create(unsigned long size) {
  return create(size, 1, nullptr);
}

DiskBuffer* DiskBuffer::create(unsigned long size, uint32_t unit, const StoreFill& fill) {
  DiskBuffer* store = new (std::nothrow) DiskBuffer;
  if (store == nullptr || store->place(static_cast<uint32_t>(size), unit, fill)) return store;
  delete store;
  return nullptr;
}

bool DiskBuffer::place(uint32_t size, uint32_t unit, const StoreFill& fill) {
  return openswapfile(size, unit, fill) || keepinmemory(size, unit, fill);
}

bool DiskBuffer::openswapfile(uint32_t size, uint32_t unit, const StoreFill& fill) {
  for (int tries = 0; tries < NAMES; tries++) {
    const int slot = nextslot();
    if (swapfiles.taken(slot)) continue;
    char name[13];
    swapname(slot, name);
    const int fd = swapfiles.take(slot);
    if (fd < 0) continue;
    // The space is reserved at once, so that a full disk shows here and not
    // as a fault on the first touch of the mapping.
    void* map = nullptr;
    bool ready = true;
    if (size > 0) {
      ready = posix_fallocate(fd, 0, size) == 0;
      if (ready) {
        map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        ready = map != MAP_FAILED;
      }
      if (ready && !writefilled(fd, static_cast<uint8_t*>(map), size, unit, fill)) {
        munmap(map, size);
        ready = false;
      }
    }
    if (!ready) {
      swapfiles.give(slot);
      close(fd);
      return false;
    }
    bytes_ = static_cast<uint8_t*>(map);
    size_ = size;
    fd_ = fd;
    slot_ = slot;
    mapped_ = size > 0;
    memcpy(diskbuf, name, sizeof name);
    return true;
  }
  return false;
}

// Without a swap file the bytes live in anonymous memory, mapped like a file
// so that a store too large for it is refused by the system and never ends
// the program inside an allocator.
bool DiskBuffer::keepinmemory(uint32_t size, uint32_t unit, const StoreFill& fill) {
  if (size > 0) {
    void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) return false;
    bytes_ = static_cast<uint8_t*>(map);
    fillmemory(bytes_, size, unit, fill);
  }
  size_ = size;
  mapped_ = size > 0;
  return true;
}

DiskBuffer::~DiskBuffer() {
  if (fd_ < 0) {
    if (mapped_) munmap(bytes_, size_);
    return;
  }
  swapfiles.give(slot_);
  closeremoved(fd_, bytes_, size_);
}

char DiskBuffer::get(unsigned long index) {
  const uint32_t at = static_cast<uint32_t>(index);
  pointer = at + 1;
  return at < size_ ? static_cast<char>(bytes_[at]) : static_cast<char>(-1);
}

void DiskBuffer::set(unsigned long index, char data) {
  const uint32_t at = static_cast<uint32_t>(index);
  if (at < size_) bytes_[at] = static_cast<uint8_t>(data);
  pointer = at + 1;
}

char DiskBuffer::getnext() {
  const uint32_t at = pointer;
  pointer = at + 1;
  return at < size_ ? static_cast<char>(bytes_[at]) : static_cast<char>(-1);
}

void DiskBuffer::write(uint32_t at, const uint8_t* from, size_t count) {
  size_t done = 0;
  while (fd_ >= 0 && done < count) {
    const ssize_t n = pwrite(fd_, from + done, count - done, static_cast<off_t>(at) + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  memcpy(bytes_ + at + done, from + done, count - done);
}

DiskBuffer* DiskBuffer::takefile(int from, const char* name, uint32_t size) {
  struct stat st;
  if (fstatat(from, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<uint64_t>(st.st_size) != size) {
    return nullptr;
  }
  for (int tries = 0; tries < NAMES; tries++) {
    const int slot = nextslot();
    if (swapfiles.taken(slot)) continue;
    const int fd = swapfiles.takefrom(slot, from, name);
    if (fd < 0) {
      // A name held by another file is skipped; a file not to be taken ends.
      if (fstatat(from, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return nullptr;
      continue;
    }
    void* map = size > 0 ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : nullptr;
    DiskBuffer* store = map != MAP_FAILED ? new (std::nothrow) DiskBuffer : nullptr;
    if (store == nullptr || fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_size) != size) {
      if (map != MAP_FAILED && size > 0) munmap(map, size);
      delete store;
      // Back under the name it came by, where the next start finds it again.
      char taken[13];
      swapname(slot, taken);
      renameat(AT_FDCWD, taken, from, name);
      swapfiles.forget(slot);
      close(fd);
      return nullptr;
    }
    store->bytes_ = static_cast<uint8_t*>(map);
    store->size_ = size;
    store->fd_ = fd;
    store->slot_ = slot;
    store->mapped_ = size > 0;
    swapname(slot, store->diskbuf);
    return store;
  }
  return nullptr;
}

std::vector<std::string> DiskBuffer::livenames() {
  return swapfiles.names();
}

bool DiskBuffer::moveall(int to) {
  return swapfiles.moveall(to);
}

void DiskBuffer::removeall() {
  swapfiles.giveall();
}

bool DiskBuffer::isswapfile(unsigned long dev, unsigned long ino) {
  return swapfiles.holds(dev, ino);
}

void DiskBuffer::resetcounters() {
  id1 = 0;
  id2 = -1;
}
