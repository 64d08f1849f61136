#pragma once

#include <string>

// The small text helpers of the file chooser. Paths use '/'; the root
// directory is the empty text, so "" + "/*.*" lists it.

// 1 when the last component of `str` (after its last '/') holds no '*': such
// a text is taken as a file name, one with a star there as a pattern to list.
// A star in a directory name is part of that name.
int checkvalid(const std::string& str);

// 1 when `txt` holds no '.': a path without a dot is taken as a directory.
int isdir(const std::string& txt);

// The directory of the pattern `txt`: the text before its last '/'.
// "/home/u/*.BMP" gives "/home/u" and "/*.*" gives "" (the root). A file name
// (see checkvalid), or a text without '/', is returned whole.
std::string getclean(const std::string& txt);

// The field text `str` as a path: a text without '/' (such as "*.bmp") lies in
// the directory on show, CURDIR; any other text is taken as it stands.
std::string fieldpath(const std::string& str);

// Removes from CURDIR its last '/' and everything after it: "/home/u" becomes
// "/home", "/home" becomes "" (the root), and "" stays as it is.
void uponelevel();

// The decimal digits of a non-negative number, "0" for 0.
std::string stringfromlong(long a);

// The directory part of the field text that an entry's name is appended to:
// fieldpath(str) up to and including its last '/'.
std::string entrydir(const std::string& str);

// The search pattern that lists every entry of directory `dir`.
std::string listpattern(const std::string& dir);

// `name` as it fits in `width` pixels of the current text style: whole when
// it fits, else its longest beginning followed by "~".
std::string shortenname(const std::string& name, int width);

// The longest end of `text` that fits in `width` pixels of the current text
// style, so the end of a long field text stays in view.
std::string visibletail(const std::string& text, int width);
