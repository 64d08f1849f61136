#pragma once

#include <sys/stat.h>

#include <csignal>

// The numbered files of one kind that this process holds in the current
// directory (the swap files, the history files): which numbers are taken,
// so that a signal handler can remove their files, and which file each one
// is, so that a save never lands on one. Plain fixed tables, since a signal
// handler reads them.
//
// Each file is made exclusively, private to its owner, and held with an
// advisory lock for as long as it is taken. A number whose name is held by
// any file already is skipped: the file of another copy of the program, a
// stale one of a crashed run, one made by another user.
class LiveFiles {
 public:
  static constexpr int NAMES = 100;
  // Writes the name of file `number` (0-99), at most 15 characters.
  using Namer = void (*)(int number, char* name);

  explicit LiveFiles(Namer namer) : namer_(namer) {}
  LiveFiles(const LiveFiles&) = delete;
  LiveFiles& operator=(const LiveFiles&) = delete;

  bool taken(int number) const { return live_[number] != 0; }
  // Makes the file of `number` and takes its lock; -1 when a file holds the
  // name already or none can be made. The file is taken
  // from the moment it is ours, so that a signal that ends the program while
  // it is set up removes it too; until then the signals wait.
  int take(int number);
  // Removes the file of a taken number, while it is still locked, so that no
  // other program takes the name over in between, and gives the number back.
  void give(int number);
  // Removes every file taken; uses only the tables and unlink.
  void giveall();
  // Whether the file of device `dev` and inode `ino` is one of those taken.
  bool holds(unsigned long dev, unsigned long ino) const;

 private:
  Namer namer_;
  volatile sig_atomic_t live_[NAMES] = {};
  struct stat files_[NAMES] = {};
};
