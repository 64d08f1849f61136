#pragma once

#include <string>

// The folder of the sessions in the state directory, "sessions" (see
// safewrite/statedirectory.h), and its path.
extern const char* const SESSIONS_FOLDER;
std::string sessionsdirectory();

// Opens the directory `name` of `dir` when it is a directory of this user's
// that no other user may write; -1 otherwise.
int openowndirectory(int dir, const char* name);

// Opens the file `name` of `dir` for reading or writing when it is a regular
// file of this user's; -1 otherwise (a link is never followed).
int openownfile(int dir, const char* name, int flags);
