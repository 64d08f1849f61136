/*
 * Lists or looks up file system entries and matches names against wildcards. dirsearch splits its
 * pattern at the last slash, reads the directory in front of it, and passes each name through
 * wildmatch and then describe, which adds size and type; what remains is sorted at the end.
 * findentry uses the same describe for a single path, without matching. Nothing is kept between
 * calls.
 */
#include "dirsearch.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace {

// The cast keeps bytes above 127 from reaching tolower as negative values, for which its behaviour
// is undefined.
int lower(char c) {
  return std::tolower(static_cast<unsigned char>(c));
}

// Plain glob matching, iterative: on a mismatch after a '*' the star takes
// one more character and matching resumes from there.
bool globmatch(const char* pattern, const char* name) {
  // A star first stands for no characters. With "*ab" and "aab", the first 'a' matches, 'b' fails
  // on the second 'a', so resume moves to index 1 and "ab" matches from there.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name != '\0') {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || (*pattern != '\0' && lower(*pattern) == lower(*name))) {
      ++pattern;
      ++name;
    } else if (star != nullptr) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

// Names that differ only in case are equal in both directions above, so the plain comparison
// decides and the order does not depend on readdir.
bool lessnocase(const DirEntry& a, const DirEntry& b) {
  const auto cmp = [](char x, char y) { return lower(x) < lower(y); };
  if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                   cmp)) {
    return true;
  }
  if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(),
                                   cmp)) {
    return false;
  }
  return a.name < b.name;
}

// Fills size and flag from the file system. A link whose target cannot be
// reached (dangling, or a loop) is described as the link itself.
bool describe(const std::string& path, DirEntry& entry) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 && lstat(path.c_str(), &info) != 0) return false;
  entry.isdir = S_ISDIR(info.st_mode);
  entry.size = static_cast<unsigned long long>(info.st_size);
  return true;
}

}  // namespace

bool wildmatch(const char* pattern, const char* name) {
  if (globmatch(pattern, name)) return true;
  // As in DOS, a pattern ending in ".*" also takes names without an
  // extension, so "*.*" matches every name.
  const size_t length = std::strlen(pattern);
  // A name with a dot anywhere stops here: "a.*" takes "a" through the shortened pattern "a", but
  // not "ab.c".
  if (length < 2 || std::strcmp(pattern + length - 2, ".*") != 0 || std::strchr(name, '.')) {
    return false;
  }
  return globmatch(std::string(pattern, length - 2).c_str(), name);
}

std::vector<DirEntry> dirsearch(const std::string& pattern) {
  const size_t slash = pattern.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : pattern.substr(0, slash);
  const std::string mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  const std::string prefix = dir.empty() ? "/" : dir + "/";
  std::vector<DirEntry> entries;
  DIR* handle = opendir(dir.empty() ? "/" : dir.c_str());
  if (handle == nullptr) return entries;
  while (const dirent* found = readdir(handle)) {
    if (found->d_name[0] == '.' || !wildmatch(mask.c_str(), found->d_name)) continue;
    DirEntry entry;
    entry.name = found->d_name;
    // An entry that vanished after readdir returned it fails describe and is left out.
    if (describe(prefix + entry.name, entry)) entries.push_back(std::move(entry));
  }
  closedir(handle);
  std::sort(entries.begin(), entries.end(), lessnocase);
  return entries;
}

bool findentry(const std::string& path, DirEntry& entry) {
  const size_t slash = path.rfind('/');
  entry.name = slash == std::string::npos ? path : path.substr(slash + 1);
  return describe(path.empty() ? "/" : path, entry);
}

std::string currentdir() {
  std::string buffer(256, '\0');
  // ERANGE means the path did not fit, so the buffer doubles, from 256 to 512 and so on; another
  // failure gives ".".
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return ".";
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer == "/" ? "" : buffer;
}
