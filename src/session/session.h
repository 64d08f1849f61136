#pragma once

#include <string>
#include <vector>

#include "session/record.h"

// The session of this run: a directory of its own in the state directory
// ("<seconds>-<pid>", the user's alone), held by a lock on its file "lock"
// while the run lives, with the record of what the session is. The run's
// files (swap files, history file) live in the current directory; the
// record says which they are, so that after a crash the next start finds
// them there.

// Makes this run's session and takes its lock; false when there is no state
// directory to keep it in, and then nothing is kept.
bool beginsession();

// Writes the record when it differs from the one written last: a new file,
// synced, put in place of the old one by a rename, the directory synced.
void recordsession(const SessionRecord& record);

// The ending: a session that changed since it was saved or opened is kept,
// its files moved into its directory (or left where they are when that is
// another file system), and a line on the standard error says where; one
// that did not is removed. Runs once; uses only fixed tables and system
// calls that a signal handler may make.
void keepsession();

// The directory the run's files are made in: the current directory at the
// session's beginning, which the program never changes.
const std::string& rundirectory();

// The files of the run (swap files and history file) in the current
// directory, by name, for the record.
std::vector<std::string> runfiles();
