#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/storefill.h"

// A fixed-size array of bytes kept in a swap file of its own in the current
// directory ("Pixra00.swp" ... "Pixra99.swp"), reached through a memory
// mapping. When no swap file can be made the bytes are kept in memory.
//
// Each swap file is made exclusively, readable and writable by its owner
// alone, and held with an advisory lock for the life of its store. A name
// that any file holds already (another copy's, a crashed run's, another
// user's) is skipped for the next one, and its file left as it is.
class DiskBuffer {
 public:
  // A store that fits in neither a swap file nor memory ends the program
  // with "ERROR:MEMORY", for the few small stores the program cannot run
  // without.
  explicit DiskBuffer(unsigned long size);
  ~DiskBuffer();
  // A store of `size` bytes, or null when neither a swap file nor memory can
  // hold it: the caller refuses what needed it and the program goes on.
  static DiskBuffer* create(unsigned long size);
  // The same, its bytes given by `fill` as it is made rather than white, in
  // pieces of whole units of `unit` bytes (the last piece may be shorter
  // when `size` is no multiple of it), each piece about a megabyte.
  static DiskBuffer* create(unsigned long size, uint32_t unit, const StoreFill& fill);
  // The store of `size` bytes kept in the swap file `name` of directory
  // `from` (a kept session's, or a crashed run's), taken over under a name
  // of this run; null when there is no such file of this user's, of that
  // size, held by nobody, or no name is free.
  static DiskBuffer* takefile(int from, const char* name, uint32_t size);
  DiskBuffer(const DiskBuffer&) = delete;
  DiskBuffer& operator=(const DiskBuffer&) = delete;

  char get(unsigned long index);
  void set(unsigned long index, char data);
  char getnext();

  // The bytes themselves, for row loops over raw memory; size() of them.
  uint8_t* data() { return bytes_; }
  uint32_t size() const { return size_; }
  // Whether the bytes live in a swap file rather than in memory.
  bool infile() const { return fd_ >= 0; }
  // Writes `count` bytes from `from` at `at`, all inside the store, by the
  // file's own write: once the system has written a file's pages back,
  // writing through the mapping faults on each page again. The mapping sees
  // the bytes at once; should the write fail they are copied through it.
  void write(uint32_t at, const uint8_t* from, size_t count);
  uint32_t pointer = 0;   // one past the byte last read or written
  char diskbuf[13] = {};  // the swap file's name; empty in the in-memory mode

  // Removes every live swap file (for the ways out that skip destructors).
  // Uses only a static table and unlink, so a signal handler may call it.
  static void removeall();
  // Moves every live swap file into directory `to` and leaves it there when
  // the program ends; false when one could not be moved and stays where it
  // is. Uses only a static table and renameat, for a signal handler.
  static bool moveall(int to);
  // The names of the live swap files.
  static std::vector<std::string> livenames();
  // Whether the file of device `dev` and inode `ino` is a live swap file of
  // this program, which is removed when its store goes.
  static bool isswapfile(unsigned long dev, unsigned long ino);
  // Starts the run-wide name counters afresh (tests).
  static void resetcounters();

 private:
  DiskBuffer() = default;
  // Finds room for `size` bytes given by `fill`: a swap file, else memory.
  bool place(uint32_t size, uint32_t unit, const StoreFill& fill);
  bool openswapfile(uint32_t size, uint32_t unit, const StoreFill& fill);
  bool keepinmemory(uint32_t size, uint32_t unit, const StoreFill& fill);

  uint8_t* bytes_ = nullptr;
  uint32_t size_ = 0;
  int fd_ = -1;
  int slot_ = -1;  // the name's entry in the table of live swap files
  bool mapped_ = false;
};
