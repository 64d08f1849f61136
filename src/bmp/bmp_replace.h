#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "bmp/bmp_temporary.h"

// Writes a file so that the user keeps what they had, or the new file whole.
// Commonly the bytes go to a temporary file beside the target, which takes
// the target's place only when every byte was written and synced. Where a
// new file in its place would change what the user has (other hard links,
// another owner or group, an ACL or extended attributes, a directory that
// cannot take a temporary file), the file is written in place instead, its
// old bytes kept elsewhere until the new ones are synced and put back if the
// write fails or the program is ended meanwhile by a signal. Until the
// commit, and after any failure, the old file is as it was.
class ReplacingFile {
 public:
  ReplacingFile() = default;
  // Drops the write of a file that was not committed.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Prepares the write of `size` bytes under `target`, through symbolic
  // links to their end. False, with nothing changed, for a swap file's name,
  // a loop of links, anything but a regular file, a file the user may not
  // write, and where there is no room for the file or the copy of the old one.
  bool open(const char* target, uint64_t size);
  // Appends bytes, small pieces through a block buffer; false once any write
  // failed.
  bool write(const uint8_t* bytes, size_t length);
  // Makes the new bytes the file's, on the disk; false when that failed.
  bool commit();

 private:
  bool opennew();
  bool openexisting(const struct stat& named, uint64_t size);
  bool openinplace(int fd, off_t oldsize, uint64_t size);
  void reserve(uint64_t size);
  bool keepcopy();
  void putback();
  bool flush();
  bool put(const uint8_t* bytes, size_t length);
  bool commitinplace();
  void closereplaced();
  void abandon();

  static constexpr size_t BLOCK = 256 * 1024;
  static constexpr size_t WRITEBACK = 8 * 1024 * 1024;  // bytes between starts of the disk
  std::string target_;
  std::string dir_;
  std::string name_;
  // The new file; or, for a write in place, the copy of the old bytes.
  TemporaryFile temporary_;
  int fd_ = -1;        // where the new bytes go
  int replaced_ = -1;  // the file a new one replaces, kept open until then
  bool inplace_ = false;
  off_t oldsize_ = 0;  // the length of the file written in place
  bool failed_ = false;
  uint8_t* block_ = nullptr;
  size_t used_ = 0;
  off_t written_ = 0;  // bytes already handed to the file
  off_t started_ = 0;  // bytes the disk was told to start on
};
