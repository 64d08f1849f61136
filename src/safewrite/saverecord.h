#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include "safewrite/writefailure.h"

// The directory of the state directory that holds the records, and nothing
// else.
inline constexpr char RECORDS_DIRECTORY[] = "saves";
// A record's first block, its header; the old bytes follow it.
inline constexpr size_t RECORD_HEADER = 8192;

// What a record tells of the file written in place: which file it is, so
// that the repair writes that file and no other, and the lengths and times
// the write could leave it with.
struct RecordedTarget {
  std::string path;  // absolute, and no symbolic link at its end
  uint64_t dev = 0;
  uint64_t ino = 0;
  uint64_t uid = 0;
  int64_t oldsize = 0;
  int64_t newsize = 0;
  timespec oldmtime = {};
  timespec begun = {};  // just before the first byte of the file changed
};

// A record made while the new bytes gather is not begun: its header is
// still zeros, and its file was not changed.
enum class RecordState { NOT_BEGUN, BEGUN, DAMAGED };

// Writes the header of a record of `target`, RECORD_HEADER bytes; false,
// with no record in them, for a path too long for the header.
bool writerecordheader(const RecordedTarget& target, uint8_t* header);
// Reads the `length` first bytes of a record. A record is outside input to
// the run that reads it: every field is checked, and any fault makes it
// DAMAGED.
RecordState readrecord(const uint8_t* header, size_t length, RecordedTarget& target);

// Writes the `size` old bytes kept in `record` back over `target`, cuts it
// there and syncs it; only calls that a signal handler may make.
bool restorefromrecord(int record, int target, off_t size, uint8_t* block, size_t blocksize);

// The record of a write in place: a copy of the file's old bytes with the
// file's identity, kept in the state directory until the new bytes are on
// the disk. It is made, exclusively and private to the user, before the new
// bytes are taken, and locked as long as the save runs, so that another
// copy's start leaves it alone; it is completed and synced, file and
// directory, before the first byte of the file changes. An ending by a
// signal puts the old bytes back itself; after SIGKILL, a crash or a power
// cut the next start does (repaircutsaves). The program writes one file in
// place at a time: the clean-up on a signal works on plain fixed state.
class SaveRecord {
 public:
  SaveRecord() = default;
  // As abandon().
  ~SaveRecord();
  SaveRecord(const SaveRecord&) = delete;
  SaveRecord& operator=(const SaveRecord&) = delete;

  // Makes the record of `target`, open as `fd` with the status `old`, and
  // copies its old bytes into it through `block`; the reason when it could
  // not be made.
  WriteFailure make(int fd, const struct stat& old, const std::string& target, uint8_t* block,
                    size_t blocksize);
  // Completes the record for new bytes of `newsize` and brings it to the
  // disk; false when that failed, the file not to be changed.
  bool begin(off_t newsize);
  // The new bytes are on the disk: the record goes, its directory synced;
  // false when the removal may not have reached the disk.
  bool finish();
  // Puts the old bytes back where the record was begun, and removes the
  // record once the file holds them; a record whose bytes could not go back
  // stays for the next start.
  void abandon();

 private:
  bool create(const std::string& target);
  void close();

  RecordedTarget target_;
  uint8_t* block_ = nullptr;
  size_t blocksize_ = 0;
  int fd_ = -1;
  int dir_ = -1;
  int file_ = -1;  // the file written in place, not owned
};
