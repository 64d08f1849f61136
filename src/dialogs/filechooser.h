#pragma once

#include <string>

// The directory the file chooser browses, without a trailing '/' ("" is the
// root). Start-up sets it to the working directory; the chooser moves it as
// the user walks through directories, so each call starts where the last one
// left off.
extern std::string CURDIR;

// The modal file chooser with its top-left corner at (left, top) and the
// title `msg`. Returns the chosen path, or "" when the user cancels. The
// dialog stays drawn when it returns; the caller repaints what it covered.
std::string getfilename(int left, int top, const char* msg);
