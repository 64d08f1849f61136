#include "session/keptsessions.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/statedirectory.h"
#include "session/ownfiles.h"
#include "store/diskbuffer.h"

namespace {

// A record is a few hundred bytes; a larger file is none.
constexpr off_t RECORD_MOST = 1 << 16;

// Whether `name` has the form of a session directory's name: digits and
// dashes, a digit first ("1799090150-10861", "1799090150-10861-2").
bool sessionname(const std::string& name) {
  return !name.empty() && name.size() < 64 && name[0] >= '0' && name[0] <= '9' &&
         name.find_first_not_of("0123456789-") == std::string::npos;
}

// Takes the lock of session directory `dir`: -1 when a running copy holds it.
int takelock(int dir) {
  const int fd = openownfile(dir, "lock", O_RDWR);
  if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

// Reads the record of session directory `dir`, and when it was written.
bool readrecord(int dir, SessionRecord& record, int64_t& time) {
  const int fd = openownfile(dir, "record", O_RDONLY);
  if (fd < 0) return false;
  struct stat st;
  std::string text;
  bool ok = fstat(fd, &st) == 0 && st.st_size <= RECORD_MOST;
  if (ok) {
    text.resize(static_cast<size_t>(st.st_size));
    ok = pread(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
    time = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  }
  close(fd);
  return ok && parserecord(text, record);
}

// The names of the session directories of the state directory `state`.
std::vector<std::string> sessionnames(int state) {
  std::vector<std::string> names;
  const int fd = dup(state);
  DIR* d = fd >= 0 ? fdopendir(fd) : nullptr;
  if (d == nullptr) {
    if (fd >= 0) close(fd);
    return names;
  }
  rewinddir(d);
  while (const dirent* e = readdir(d)) {
    if (sessionname(e->d_name)) names.emplace_back(e->d_name);
  }
  closedir(d);
  return names;
}

// Removes the file `name` of `dir` when it is one of this user's that no
// running copy holds.
void removeown(int dir, const char* name) {
  const int fd = openownfile(dir, name, O_RDWR);
  if (fd < 0) return;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) unlinkat(dir, name, 0);
  close(fd);
}

}  // namespace

std::vector<KeptSession> keptsessions() {
  std::vector<KeptSession> found;
  const int state = openstatedirectory(SESSIONS_FOLDER, false);
  if (state < 0) return found;
  for (const std::string& id : sessionnames(state)) {
    const int dir = openowndirectory(state, id.c_str());
    const int lock = dir >= 0 ? takelock(dir) : -1;
    if (lock >= 0) {
      KeptSession k;
      k.id = id;
      k.readable = readrecord(dir, k.record, k.time);
      found.push_back(k);
      close(lock);
    }
    if (dir >= 0) close(dir);
  }
  close(state);
  std::stable_sort(found.begin(), found.end(),
                   [](const KeptSession& a, const KeptSession& b) { return a.time > b.time; });
  return found;
}

bool removesession(const std::string& id) {
  TakenSession taken;
  if (!taken.take(id)) return false;
  taken.remove();
  return true;
}

TakenSession::~TakenSession() {
  release();
}

void TakenSession::release() {
  for (int* fd : {&lock_, &from_, &dir_, &state_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

bool TakenSession::take(const std::string& id) {
  release();
  if (!sessionname(id)) return false;
  state_ = openstatedirectory(SESSIONS_FOLDER, false);
  dir_ = state_ >= 0 ? openowndirectory(state_, id.c_str()) : -1;
  lock_ = dir_ >= 0 ? takelock(dir_) : -1;
  if (lock_ < 0) {
    release();
    return false;
  }
  id_ = id;
  int64_t time = 0;
  if (readrecord(dir_, record_, time)) {
    from_ = open(record_.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } else {
    record_ = SessionRecord();
  }
  return true;
}

bool TakenSession::takenewest() {
  for (const KeptSession& k : keptsessions()) {
    if (k.readable && take(k.id) && !record_.name.empty()) return true;
  }
  release();
  return false;
}

int TakenSession::holder(const char* name) const {
  struct stat st;
  for (const int dir : {dir_, from_}) {
    if (dir >= 0 && fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0) return dir;
  }
  return -1;
}

DiskBuffer* TakenSession::takestore(const char* name, uint32_t size) const {
  const int dir = holder(name);
  return dir >= 0 ? DiskBuffer::takefile(dir, name, size) : nullptr;
}

void TakenSession::remove() {
  if (lock_ < 0) return;
  for (const std::string& name : record_.files) {
    for (const int dir : {dir_, from_}) {
      if (dir >= 0) removeown(dir, name.c_str());
    }
  }
  // What else the directory holds: files the program wrote there.
  for (const char* name : {"record.new", "record"}) unlinkat(dir_, name, 0);
  const int fd = dup(dir_);
  if (DIR* d = fd >= 0 ? fdopendir(fd) : nullptr) {
    while (const dirent* e = readdir(d)) {
      if (e->d_name[0] != '.' && std::string(e->d_name) != "lock") removeown(dir_, e->d_name);
    }
    closedir(d);
  } else if (fd >= 0) {
    close(fd);
  }
  unlinkat(dir_, "lock", 0);
  unlinkat(state_, id_.c_str(), AT_REMOVEDIR);
  release();
}
