#pragma once

#include <sys/stat.h>

#include <csignal>
#include <string>
#include <vector>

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
  // Gives a taken number back without removing its file.
  void forget(int number) { live_[number] = 0; }
  // Removes every file taken; uses only the tables and unlink.
  void giveall();
  // Takes the file `name` of directory `from` (a file of this user's, one
  // link, held by no other process) as the file of `number`: renamed to its
  // name, or copied there and removed where the two directories lie on
  // different file systems. -1, the file left as it was, when it is not one
  // to take or the name is held.
  int takefrom(int number, int from, const char* name);
  // Moves every file taken into directory `to`, keeping its name, and gives
  // the numbers back; a file that cannot be moved (another file system)
  // stays where it is. Uses only the tables and renameat, for a signal
  // handler. Returns whether every file moved.
  bool moveall(int to);
  // The names of the files taken.
  std::vector<std::string> names() const;
  // Whether the file of device `dev` and inode `ino` is one of those taken.
  bool holds(unsigned long dev, unsigned long ino) const;

 private:
  Namer namer_;
  volatile sig_atomic_t live_[NAMES] = {};
  struct stat files_[NAMES] = {};
};
