#pragma once

#include <cstdio>
#include <string>

// Reads the program's arguments: at most one picture to open at start, or
// --help, --version, --sessions (the kept sessions listed) or
// --remove-session NAME ("--" ends the options, so a picture's name may
// begin with '-'). Sets `picture` (empty for none) and returns -1 when the
// program is to run; otherwise prints to `out` or `err` and returns the exit
// status: 0 after the help, the version, the list or a session removed, 1
// when there is no such session to remove, 2 after an unknown option or a
// second picture, with the usage on `err`.
int readcommandline(int argc, const char* const* argv, FILE* out, FILE* err, std::string& picture);

// The absolute path of a picture named on the command line, from the
// current directory when it is relative.
std::string absolutepicture(const std::string& name);
