#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Writes a file so that it appears whole or not at all: the bytes go to a
// temporary file beside the target, which takes the target's place only when
// every byte was written and synced. Until then, and after any failure, the
// old file is untouched.
class ReplacingFile {
 public:
  ReplacingFile() = default;
  // Removes the temporary file of a write that was not committed.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Makes the temporary file; false for a directory or a place where no file
  // can be made.
  bool open(const char* target);
  // Appends bytes through a block buffer; false once any write failed.
  bool write(const uint8_t* bytes, size_t length);
  // Puts the file in place of the target; false when that failed.
  bool commit();

 private:
  bool flush();
  void abandon();

  static constexpr size_t BLOCK = 256 * 1024;
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  bool failed_ = false;
  uint8_t* block_ = nullptr;
  size_t used_ = 0;
  off_t written_ = 0;  // bytes already handed to the file
};
