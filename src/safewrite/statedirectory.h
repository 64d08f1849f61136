#pragma once

#include <string>

// The program's directory in the user's state directory, where it keeps
// what must outlast a run: $XDG_STATE_HOME/pixra, else ~/.local/state/pixra
// (XDG_STATE_HOME counts only when it is an absolute path); empty when the
// environment names neither.
std::string statedirectory();

// Opens the directory `sub` of the program's state directory (the state
// directory itself for an empty `sub`); with `make`, the directories missing
// on the way are made, private to the user (0700). The program's own
// directories are taken only as directories of the user's own that no one
// else may write, never through a symbolic link, so that no other user can
// plant or read what is kept there. -1 where it is missing or refused, errno
// telling why.
int openstatedirectory(const std::string& sub, bool make);
