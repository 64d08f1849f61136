#pragma once

#include <string>
#include <vector>

// Directory search with DOS wildcards on '/' paths.
struct DirEntry {
  std::string name;
  unsigned long long size = 0;
  bool isdir = false;
};

// The entries of the directory part of `pattern` (everything before its last
// '/'; "" is the root) whose names match the last component: '*' any run, '?'
// one character, "*.*" every name; case-insensitive. Never yields "." or ".."
// nor hidden (dot) entries; sorted case-insensitively. An unreadable or
// missing directory gives an empty list.
std::vector<DirEntry> dirsearch(const std::string& pattern);

// Looks up one path; false when it does not exist.
bool findentry(const std::string& path, DirEntry& entry);

// DOS-style wildcard match, case-insensitive.
bool wildmatch(const char* pattern, const char* name);

// The current directory, without a trailing '/' ("" for the root).
std::string currentdir();
