#include "dialogs/filepaths.h"

#include "dialogs/filechooser.h"
#include "platform/graphics.h"

int checkvalid(const std::string& str) {
  return str.find('*') == std::string::npos ? 1 : 0;
}

int isdir(const std::string& txt) {
  return txt.find('.') == std::string::npos ? 1 : 0;
}

// Where the last '/' before the first star of `txt` sits, or npos.
static size_t slashbeforestar(const std::string& txt) {
  const size_t star = txt.find('*');
  const size_t end = star == std::string::npos ? txt.size() : star;
  if (end == 0) return std::string::npos;
  return txt.rfind('/', end - 1);
}

std::string getclean(const std::string& txt) {
  if (checkvalid(txt)) return txt;
  const size_t slash = slashbeforestar(txt);
  if (slash == std::string::npos) return txt;
  return txt.substr(0, slash);
}

void uponelevel() {
  const size_t slash = CURDIR.rfind('/');
  if (slash != std::string::npos) CURDIR.erase(slash);
}

std::string stringfromlong(long a) {
  return std::to_string(a);
}

std::string entrydir(const std::string& str) {
  const size_t slash = slashbeforestar(str);
  if (slash == std::string::npos) return CURDIR + "/";
  return str.substr(0, slash + 1);
}

std::string listpattern(const std::string& dir) {
  return dir + "/*.*";
}

std::string shortenname(const std::string& name, int width) {
  if (textwidth(name.c_str()) <= width) return name;
  std::string shown = name;
  do {
    shown.pop_back();
  } while (!shown.empty() && textwidth((shown + "~").c_str()) > width);
  return shown + "~";
}

std::string visibletail(const std::string& text, int width) {
  size_t first = 0;
  while (first < text.size() && textwidth(text.c_str() + first) > width) ++first;
  return text.substr(first);
}
