// The program run by one ordinary user in a shared directory (world-writable
// with the sticky bit, as /tmp) that a second ordinary user prepared: the
// names of its swap and history files taken in advance, links and files
// planted under the name saved. Nothing of the second user's, of the first
// user's elsewhere or of root's may change, what the program keeps for itself
// is readable by its owner alone, and a save the second user could redirect
// fails with the failed-save message. Each case runs with the kernel's own
// protections of links and files in such directories off and on, where the
// test may set them.

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/apptest.h"
#include "platform/keyboard.h"

namespace fs = std::filesystem;

namespace {

constexpr int SKIPPED = 77;
// The size of the new 400 x 400 white picture saved.
constexpr size_t SAVED = 80118;

struct Account {
  uid_t uid = 0;
  gid_t gid = 0;
};

// The test's ordinary user `name`, made when missing; false where no user
// can be made.
bool account(const char* name, Account& user) {
  if (getpwnam(name) == nullptr) {
    const std::string make =
        std::string("useradd --system --no-create-home --shell /usr/sbin/nologin ") + name +
        " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return false;
  }
  const passwd* entry = getpwnam(name);
  if (entry == nullptr) return false;
  user = {entry->pw_uid, entry->pw_gid};
  return true;
}

// Runs `body` in a child process as `user`, with no umask; its result is the
// child's exit status, SKIPPED where the child cannot become the user.
int asuser(const Account& user, const std::function<int()>& body) {
  const pid_t child = fork();
  if (child != 0) {
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  if (setgroups(0, nullptr) != 0 || setresgid(user.gid, user.gid, user.gid) != 0 ||
      setresuid(user.uid, user.uid, user.uid) != 0) {
    std::_Exit(SKIPPED);
  }
  umask(0);
  std::_Exit(body());
}

// Everything under the current directory that a run might change, by path:
// kind, owner, mode, inode, where a link leads and a file's bytes.
struct Entry {
  struct stat status = {};
  std::string linkto;
  std::string bytes;
  bool operator==(const Entry& o) const {
    return status.st_mode == o.status.st_mode && status.st_uid == o.status.st_uid &&
           status.st_ino == o.status.st_ino && linkto == o.linkto && bytes == o.bytes;
  }
};

// The user's state directory, where a save in place keeps its record, is
// the user's own.
constexpr char STATE[] = "state";

std::map<std::string, Entry> tree() {
  std::map<std::string, Entry> entries;
  for (auto item = fs::recursive_directory_iterator(".");
       item != fs::recursive_directory_iterator(); ++item) {
    if (item->path().lexically_normal() == STATE) {
      item.disable_recursion_pending();
      continue;
    }
    Entry e;
    const std::string path = item->path().lexically_normal();
    lstat(path.c_str(), &e.status);
    if (S_ISLNK(e.status.st_mode)) e.linkto = fs::read_symlink(path);
    if (S_ISREG(e.status.st_mode)) e.bytes = contents(path);
    entries[path] = e;
  }
  return entries;
}

void require(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "failed: %s\n", what.c_str());
  std::_Exit(2);
}

// Who prepares a case's files in the shared directory.
enum class By { OTHER, USER, ROOT };

struct Case {
  const char* what;
  By by;
  std::function<void()> plant;  // run in the directory above shared/
  bool saved;
  const char* reaches;  // the file the save writes when it succeeds
};

// A file of `bytes` with permissions `mode`, whatever the umask.
void file(const std::string& path, const std::string& bytes, mode_t mode) {
  std::ofstream(path, std::ios::binary) << bytes;
  chmod(path.c_str(), mode);
}

void plantall(const char* extension) {
  for (int n = 0; n < 100; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "shared/Pixra%02d.%s", n, extension);
    file(name, "the other user's", 0666);
  }
}

const Case CASES[] = {
    {"swap and history names planted, one of them a link to a private file", By::OTHER,
     [] {
       file("shared/Pixra00.swp", "the other user's", 0666);
       file("shared/Pixra00.und", "the other user's", 0666);
       symlink("../home/diary.bmp", "shared/Pixra01.swp");
       symlink("../home/diary.bmp", "shared/Pixra01.und");
     },
     true, "shared/pic.bmp"},
    {"every swap and history name planted", By::OTHER,
     [] {
       plantall("swp");
       plantall("und");
     },
     true, "shared/pic.bmp"},
    {"a link under the name saved to a private file of the user", By::OTHER,
     [] { symlink("../home/diary.bmp", "shared/pic.bmp"); }, false, ""},
    {"a link under the name saved to a file of root", By::OTHER,
     [] { symlink("../rootfile.bmp", "shared/pic.bmp"); }, false, ""},
    {"a dangling link under the name saved", By::OTHER,
     [] { symlink("../home/new.bmp", "shared/pic.bmp"); }, false, ""},
    {"a file of the other user under the name saved", By::OTHER,
     [] { file("shared/pic.bmp", "the other user's", 0666); }, false, ""},
    {"a link of the user's own", By::USER,
     [] {
       file("home/mine.bmp", "the user's", 0600);
       symlink("../home/mine.bmp", "shared/pic.bmp");
     },
     true, "home/mine.bmp"},
    {"a file of the directory's owner", By::ROOT, [] { file("shared/pic.bmp", "root's", 0666); },
     true, "shared/pic.bmp"},
};

// The kernel's protection of links and of files in shared directories.
class Protections {
 public:
  Protections() : links_(read(LINKS)), files_(read(FILES)) {}
  ~Protections() {
    write(LINKS, links_);
    write(FILES, files_);
  }
  Protections(const Protections&) = delete;
  Protections& operator=(const Protections&) = delete;

  // Turns both on or off; false where the test may not.
  bool set(bool on) {
    const std::string value = on ? "1" : "0";
    return write(LINKS, value) && write(FILES, value) && read(LINKS) == value &&
           read(FILES) == value;
  }

 private:
  static constexpr const char* LINKS = "/proc/sys/fs/protected_symlinks";
  static constexpr const char* FILES = "/proc/sys/fs/protected_regular";

  static std::string read(const char* path) {
    std::string value;
    std::ifstream(path) >> value;
    return value;
  }
  static bool write(const char* path, const std::string& value) {
    if (value.empty()) return false;
    std::ofstream out(path);
    out << value << '\n';
    out.flush();
    return static_cast<bool>(out);
  }

  std::string links_;
  std::string files_;
};

class SharedDirectory : public AppTest {
 protected:
  // The user's run: a dot drawn (a step of the history), then, while the
  // program runs, its own files are private; SAVE AS "pic.bmp" in the
  // shared directory is reported as it went.
  int userrun(const Case& c) {
    return asuser(user, [this, &c] {
      setenv("XDG_STATE_HOME", (dir.path() + "/" + STATE).c_str(), 1);
      if (chdir("shared") != 0) return 2;
      const uid_t me = geteuid();
      dot(200, 200).check([me] {
        for (const auto& item : fs::directory_iterator(".")) {
          struct stat status;
          if (lstat(item.path().c_str(), &status) != 0 || status.st_uid != me ||
              !S_ISREG(status.st_mode))
            continue;
          require((status.st_mode & 07777) == 0600,
                  item.path().string() + " is readable by others");
        }
      });
      saveas("pic.bmp").check([&c] {
        const bool failed = statusis("!!ERROR - FILE NOT SAVED!!");
        const bool box = boxshows(240, 200, "!!FILE NOT SAVED!!");
        require(failed == !c.saved && box == !c.saved, "the save was not reported as it went");
      });
      if (!c.saved) backend.key(KEY_ENTER);
      quit();
      return pixramain() == 0 && backend.finished() ? 0 : 3;
    });
  }

  // Prepares the directories and the case's files, runs the user's program
  // and looks at what changed.
  void runcase(const Case& c) {
    SCOPED_TRACE(c.what);
    fs::create_directory("shared");
    fs::create_directory("home");
    fs::create_directory(STATE);
    ASSERT_EQ(chown(STATE, user.uid, user.gid), 0);
    ASSERT_EQ(chmod("shared", 01777), 0);
    ASSERT_EQ(chown("home", user.uid, user.gid), 0);
    ASSERT_EQ(chmod("home", 0700), 0);
    file("home/diary.bmp", "the user's private picture", 0600);
    ASSERT_EQ(chown("home/diary.bmp", user.uid, user.gid), 0);
    file("rootfile.bmp", "root's picture", 0666);
    if (c.by == By::ROOT) {
      c.plant();
    } else {
      ASSERT_EQ(asuser(c.by == By::USER ? user : other,
                       [&c] {
                         c.plant();
                         return 0;
                       }),
                0);
    }
    std::map<std::string, Entry> before = tree();
    const int status = userrun(c);
    if (status == SKIPPED) GTEST_SKIP() << "cannot run as the test's users here";
    EXPECT_EQ(status, 0) << "the program did not run as it should";
    std::map<std::string, Entry> after = tree();
    if (c.saved) {
      const std::string reaches = c.reaches;
      ASSERT_EQ(after.count(reaches), 1u);
      EXPECT_EQ(after[reaches].bytes.size(), SAVED);
      if (before.count(reaches) == 0) {
        EXPECT_EQ(after[reaches].status.st_mode & 07777, 0666u)
            << "a new picture follows the umask";
        EXPECT_EQ(after[reaches].status.st_uid, user.uid);
      }
      before.erase(reaches);
      after.erase(reaches);
    }
    for (const auto& [path, entry] : before) {
      EXPECT_TRUE(after.count(path) == 1 && after[path] == entry) << path << " changed";
    }
    for (const auto& [path, entry] : after) {
      EXPECT_EQ(before.count(path), 1u) << path << " was made and left";
    }
    fs::remove_all("shared");
    fs::remove_all("home");
    fs::remove_all(STATE);
    fs::remove("rootfile.bmp");
  }

  Account user;
  Account other;
};

TEST_F(SharedDirectory, NoOtherUserReadsChangesOrRedirectsThePicture) {
  if (geteuid() != 0) GTEST_SKIP() << "two users are made and run as by the super-user alone";
  if (!account("pixra-user", user) || !account("pixra-other", other))
    GTEST_SKIP() << "the test's two users cannot be made here";
  ASSERT_EQ(chmod(".", 0755), 0);
  Protections kernel;
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "the kernel's protections on" : "the kernel's protections off");
    if (!kernel.set(on)) {
      std::printf("[  SKIPPED ] the kernel's protections cannot be turned %s here\n",
                  on ? "on" : "off");
      continue;
    }
    for (const Case& c : CASES) runcase(c);
  }
}

}  // namespace
