#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "safewrite/saverecord.h"
#include "safewrite/temporaryfile.h"
#include "safewrite/writefailure.h"

// Writes a file of any format so that the user keeps what they had, or the
// new file whole; the length of the bytes need not be known before the last
// one. Commonly the bytes go to a temporary file beside the target, which
// takes the target's place only when every byte was written and synced.
// Where a new file in its place would change what the user has (other hard
// links, another owner or group, an ACL or extended attributes, a directory
// that cannot take a temporary file), the file is written in place instead:
// the new bytes go to a temporary file first and are copied over the old
// ones once their length is known, the old bytes kept in a record in the
// user's state directory until the new ones are synced (SaveRecord), and
// put back if the copy fails or the program is ended meanwhile by a signal,
// or by the next start after SIGKILL, a crash or a power cut. Until the
// commit, and after any failure, the old file is as it was.
//
// In a shared directory (world-writable with the sticky bit, as /tmp), a
// symbolic link is followed and an existing file written only when it
// belongs to the user or to the directory's owner, the rule of the kernel's
// protected_symlinks and protected_regular: another user cannot lead the
// write to a file of the user's own. The program follows the links itself,
// where the kernel would not see them.
//
// Every failure keeps its reason (failure()) and prints it on the standard
// error.
class ReplacingFile {
 public:
  ReplacingFile() = default;
  // Drops the write of a file that was not committed.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Prepares the write of a file under `target`, through symbolic links to
  // their end. False, with nothing changed, for a swap file's name, a loop of
  // links, a link or file of another user in a shared directory, anything
  // but a regular file, a file the user may not write, and where the copy of
  // the old bytes finds no room or no state directory.
  bool open(const char* target);
  // Appends bytes, small pieces through a block buffer; false once any write
  // failed. Room on the disk is reserved ahead as the file grows.
  bool write(const uint8_t* bytes, size_t length);
  // Makes the new bytes the file's, on the disk; false when that failed.
  bool commit();
  // Gives the write up for a reason of the caller's (no memory for what it
  // writes); the old file stays as it was.
  void giveup(WriteFailure why);

  WriteFailure failure() const { return failure_; }

 private:
  bool fail(WriteFailure why);
  bool failwitherrno(WriteFailure otherwise);
  bool opennew();
  bool openexisting(const struct stat& named);
  bool openinplace(int fd, const struct stat& old);
  bool maketemporary(TemporaryFile& file);
  void reserve(uint64_t end);
  bool flush();
  bool put(const uint8_t* bytes, size_t length);
  bool commitinplace();
  bool copyin();
  void closereplaced();
  void abandon();

  static constexpr size_t BLOCK = 256 * 1024;
  static constexpr size_t WRITEBACK = 8 * 1024 * 1024;  // bytes between starts of the disk
  std::string given_;  // the name the caller gave, for the standard error
  std::string target_;
  std::string dir_;
  std::string name_;
  // The new bytes: the new file, or for a write in place their first copy.
  TemporaryFile temporary_;
  // For a write in place, the copy of the old bytes.
  SaveRecord record_;
  int fd_ = -1;        // where the new bytes go
  int replaced_ = -1;  // the file a new one replaces, kept open until then
  int inplace_ = -1;   // the file written in place
  mode_t mode_ = 0;    // the permissions of a new file, given at the commit
  off_t oldsize_ = 0;  // the length of the file written in place
  WriteFailure failure_ = WriteFailure::NONE;
  uint8_t* block_ = nullptr;
  size_t used_ = 0;
  off_t written_ = 0;   // bytes already handed to the file
  off_t started_ = 0;   // bytes the disk was told to start on
  off_t reserved_ = 0;  // bytes whose blocks are taken
};
