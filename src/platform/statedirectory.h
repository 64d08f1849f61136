#pragma once

#include <string>

// A directory of the XDG base directories: $`variable` when it is an
// absolute path, else `underhome` in the home directory ($HOME when
// absolute, else the user's entry in the password database); empty when
// neither is named.
std::string xdgdirectory(const char* variable, const char* underhome);

// The program's directory in the user's state directory, where it keeps
// what must outlast a run (the sessions, the records of saves in place):
// $XDG_STATE_HOME/pixra, else ~/.local/state/pixra; empty when neither is
// named.
std::string statedirectory();

// Opens the directory `sub` of the program's state directory (the state
// directory itself for an empty `sub`); with `make`, the directories missing
// on the way are made, private to the user (0700), as the XDG rules ask. The
// program's own directories are taken only as directories of the user's own,
// never through a symbolic link, and made the user's alone (0700) where they
// are not, so that no other user plants or reads what is kept there. -1
// where one is missing or refused, errno telling why.
int openstatedirectory(const std::string& sub = "", bool make = true);

// Opens the directory `name` of `dir` as openstatedirectory takes the
// program's own: a directory of the user's own, no symbolic link, made the
// user's alone; made first with `make`. -1 otherwise, errno telling why.
int openowndirectory(int dir, const char* name, bool make = false);
