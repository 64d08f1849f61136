/*
 * Splits and joins path texts by their characters alone, without asking the disk, and trims texts
 * to a pixel width. Where a path is split, the cut lies at its last '/'; a text without '/' is
 * completed from CURDIR, which uponelevel shortens in place.
 */
#include "dialogs/filepaths.h"

#include "dialogs/filechooser.h"
#include "platform/graphics.h"

namespace {

// Where the last component of `txt` starts: after its last '/', else at 0.
size_t laststart(const std::string& txt) {
  const size_t slash = txt.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

int checkvalid(const std::string& str) {
  return str.find('*', laststart(str)) == std::string::npos ? 1 : 0;
}

int isdir(const std::string& txt) {
  return txt.find('.') == std::string::npos ? 1 : 0;
}

std::string getclean(const std::string& txt) {
  const size_t start = laststart(txt);
  if (checkvalid(txt) || start == 0) return txt;
  return txt.substr(0, start - 1);
}

std::string fieldpath(const std::string& str) {
  return str.find('/') == std::string::npos ? CURDIR + "/" + str : str;
}

void uponelevel() {
  const size_t slash = CURDIR.rfind('/');
  if (slash != std::string::npos) CURDIR.erase(slash);
}

std::string stringfromlong(long a) {
  return std::to_string(a);
}

std::string entrydir(const std::string& str) {
  const std::string path = fieldpath(str);
  // fieldpath has ensured a '/', so "*.bmp" under "/home" gives "/home/".
  return path.substr(0, laststart(path));
}

std::string listpattern(const std::string& dir) {
  return dir + "/*.*";
}

std::string shortenname(const std::string& name, int width) {
  if (textwidth(name.c_str()) <= width) return name;
  std::string shown = name;
  do {
    // The whole name is already too wide, so one character goes before "~" is first measured; if
    // nothing fits, "~" alone remains.
    shown.pop_back();
  } while (!shown.empty() && textwidth((shown + "~").c_str()) > width);
  return shown + "~";
}

std::string visibletail(const std::string& text, int width) {
  size_t first = 0;
  while (first < text.size() && textwidth(text.c_str() + first) > width) ++first;
  return text.substr(first);
}
