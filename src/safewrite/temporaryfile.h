#pragma once

#include <string>

// A temporary file of a save that leaves nothing behind, however the program
// ends: an unnamed one where the file system offers it, which vanishes with
// its descriptor; elsewhere a hidden named one, entered in a table that every
// way out of the program clears (the shutdown clean-up list), and removed by
// the destructor. It is made exclusively, readable and writable by its owner
// alone whatever the umask, so that no other user reads or changes the bytes
// on their way.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  // Closes the file; a named one is removed.
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Makes the file in directory `dir`, unnamed where the file system can,
  // else named after `stem`; false, errno telling why, where neither can be
  // made.
  bool open(const std::string& dir, const std::string& stem);
  // The same, always named: what a file system without unnamed files gets.
  bool opennamed(const std::string& dir, const std::string& stem);
  // Puts the file, written and synced, in place of `target` in one step
  // (also where no file is yet) and gives up the descriptor; false when that
  // failed, the file still temporary.
  bool replace(const std::string& target);
  // Closes the file and removes a named one.
  void discard();

  int fd() const { return fd_; }

 private:
  bool madeprivate(const std::string& dir, const std::string& stem);
  bool linkunnamed(const std::string& target);

  std::string dir_;
  std::string stem_;
  int fd_ = -1;
  int slot_ = -1;  // the entry of a named file in the clean-up table
};
