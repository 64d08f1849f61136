#pragma once

#include <string>

// The folder of the sessions in the state directory, "sessions" (see
// platform/statedirectory.h), and its path.
extern const char* const SESSIONS_FOLDER;
std::string sessionsdirectory();

// Opens the file `name` of `dir` for reading or writing when it is a regular
// file of this user's; -1 otherwise (a link is never followed).
int openownfile(int dir, const char* name, int flags);
