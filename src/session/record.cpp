#include "session/record.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/swapname.h"
#include "store/buffer.h"

namespace {

constexpr char FIRST_LINE[] = "pixra session 1";
// The longest name and directory a record takes.
constexpr size_t TEXT_MOST = 4096;
// The most files a run holds: its swap files and its history file.
constexpr size_t FILES_MOST = 101;

// Whether `name` is a file name of the program's own, with no directory:
// a swap file's, or with `history` a history file's.
bool filename(const std::string& name, bool history) {
  const char* ending = history ? ".und" : ".swp";
  return name.size() == 11 && name.find('/') == std::string::npos && isswapname(name.c_str()) &&
         name.compare(7, 4, ending) == 0;
}

// Reads the record's lines in order, each checked as it is taken.
class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}

  // The next line, without its newline; false at the end.
  bool line(std::string& out) {
    const size_t end = text_.find('\n', at_);
    if (end == std::string::npos) return false;
    out = text_.substr(at_, end - at_);
    at_ = end + 1;
    return true;
  }
  // A line "key N" and then N bytes and a newline.
  bool text(const char* key, std::string& out) {
    std::string head;
    unsigned long n = 0;
    char tail = 0;
    if (!line(head) || !fields(head, key, "%lu%c", &n, &tail) || n > TEXT_MOST ||
        text_.size() - at_ < n + 1 || text_[at_ + n] != '\n') {
      return false;
    }
    out = text_.substr(at_, n);
    at_ += n + 1;
    return out.find('\0') == std::string::npos;
  }
  // A line "key" followed by fields read with `format`, nothing after them
  // (the last conversion of every format is %c, which must find nothing).
  template <typename... Fields>
  static bool fields(const std::string& line, const char* key, const char* format, Fields*... out) {
    const size_t n = std::strlen(key);
    if (line.compare(0, n, key) != 0 || line.size() == n || line[n] != ' ') return false;
    return std::sscanf(line.c_str() + n + 1, format, out...) == sizeof...(Fields) - 1;
  }
  bool atend() const { return at_ == text_.size(); }

 private:
  const std::string& text_;
  size_t at_ = 0;
};

bool readfiles(Reader& in, SessionRecord& r) {
  std::string line;
  unsigned long count = 0;
  char tail = 0;
  if (!in.line(line) || !Reader::fields(line, "files", "%lu%c", &count, &tail) ||
      count > FILES_MOST) {
    return false;
  }
  for (unsigned long i = 0; i < count; i++) {
    if (!in.line(line) || !(filename(line, false) || filename(line, true))) return false;
    r.files.push_back(line);
  }
  return true;
}

bool readstores(Reader& in, SessionRecord& r) {
  std::string line;
  if (!in.line(line) || line.compare(0, 8, "picture ") != 0) return false;
  r.picture = line.substr(8);
  if (!in.line(line) || line.compare(0, 8, "history ") != 0) return false;
  r.history = line.substr(8) == "-" ? "" : line.substr(8);
  return filename(r.picture, false) && (r.history.empty() || filename(r.history, true));
}

bool readpalette(Reader& in, SessionRecord& r) {
  std::string line;
  if (!in.line(line) || line.compare(0, 8, "palette ") != 0 || line.size() != 8 + 16 * 7 - 1) {
    return false;
  }
  for (size_t i = 0; i < 16; i++) {
    const char* at = line.c_str() + 8 + i * 7;
    unsigned int rgb = 0;
    int used = 0;
    if (std::sscanf(at, "%6x%n", &rgb, &used) != 1 || used != 6 || (i < 15 && at[6] != ' ')) {
      return false;
    }
    r.palette[i] = rgb;
  }
  return true;
}

}  // namespace

std::string formatrecord(const SessionRecord& r) {
  std::string text = std::string(FIRST_LINE) + "\n";
  text += "name " + std::to_string(r.name.size()) + "\n" + r.name + "\n";
  text += "size " + std::to_string(r.width) + " " + std::to_string(r.height) + "\n";
  text += "palette";
  for (const uint32_t rgb : r.palette) {
    char hex[8];
    std::snprintf(hex, sizeof hex, " %06" PRIx32, rgb & 0xFFFFFF);
    text += hex;
  }
  text += std::string("\nchanged ") + (r.changed ? "1" : "0") + "\n";
  text += "dir " + std::to_string(r.dir.size()) + "\n" + r.dir + "\n";
  text += "picture " + r.picture + "\n";
  text += "history " + (r.history.empty() ? std::string("-") : r.history) + "\n";
  text += "files " + std::to_string(r.files.size()) + "\n";
  for (const std::string& f : r.files) text += f + "\n";
  return text;
}

bool parserecord(const std::string& text, SessionRecord& r) {
  r = SessionRecord();
  Reader in(text);
  std::string line;
  unsigned long w = 0;
  unsigned long h = 0;
  int changed = -1;
  char tail = 0;
  if (!in.line(line) || line != FIRST_LINE || !in.text("name", r.name) || !in.line(line) ||
      !Reader::fields(line, "size", "%lu %lu%c", &w, &h, &tail) || w == 0 || h == 0 ||
      w > BUFFER_MAX_SIDE || h > BUFFER_MAX_SIDE || !readpalette(in, r) || !in.line(line) ||
      !Reader::fields(line, "changed", "%d%c", &changed, &tail) || (changed != 0 && changed != 1) ||
      !in.text("dir", r.dir) || r.dir.empty() || r.dir[0] != '/' || !readstores(in, r) ||
      !readfiles(in, r) || !in.atend()) {
    r = SessionRecord();
    return false;
  }
  r.width = static_cast<uint32_t>(w);
  r.height = static_cast<uint32_t>(h);
  r.changed = changed == 1;
  return !r.name.empty();
}
