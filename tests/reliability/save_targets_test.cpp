// What SAVE AS does to each kind of file it may meet under the name given,
// run as an unprivileged user (the super-user passes every permission check):
// which saves succeed, and what of the earlier file must stay as it was.

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/apptest.h"
#include "platform/keyboard.h"

namespace fs = std::filesystem;

namespace {

// The size of what the save writes: the new 400 x 400 white picture.
constexpr size_t SAVED = 80118;
constexpr int SKIPPED = 77;

// What of the earlier file the save must leave as it was.
enum Kept : unsigned {
  BYTES = 1,    // the bytes, after a save that fails
  INODE = 2,    // the file itself: written in place, not replaced
  OWNER = 4,    // owner and group
  MODE = 8,     // the permissions, without the set-ID bits
  XATTRS = 16,  // extended attributes and ACL
  LINK = 32,    // a symbolic link stays one, leading where it led
  TYPE = 64,    // the kind of file
  OTHERS = 128  // the directory holds nothing new besides the file saved
};

// Everything of a name that a save might change.
struct Snapshot {
  struct stat status = {};
  std::map<std::string, std::string> xattrs;
  std::string linkto;
  std::string bytes;
  std::vector<std::string> others;
};

Snapshot snapshot(const std::string& name, const std::string& reaches) {
  Snapshot s;
  if (lstat(name.c_str(), &s.status) != 0) s.status = {};
  char list[4096];
  const ssize_t length = llistxattr(name.c_str(), list, sizeof list);
  for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(std::strlen(list + at)) + 1) {
    char value[4096];
    const ssize_t size = lgetxattr(name.c_str(), list + at, value, sizeof value);
    s.xattrs[list + at] = std::string(value, size > 0 ? static_cast<size_t>(size) : 0);
  }
  if (S_ISLNK(s.status.st_mode)) s.linkto = fs::read_symlink(name);
  struct stat target;
  if (stat(reaches.c_str(), &target) == 0 && S_ISREG(target.st_mode)) s.bytes = contents(reaches);
  const fs::path dir = fs::path(name).parent_path();
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path() != fs::path(reaches)) s.others.push_back(entry.path().filename());
  }
  std::sort(s.others.begin(), s.others.end());
  return s;
}

// An earlier picture at `path`, of `uid` and `gid`, with permissions `mode`.
void picture(const std::string& path, uid_t uid, gid_t gid, mode_t mode) {
  AppTest::writepicture(path, 6, 5, [](int x, int y) { return (x + 3 * y) % 16; });
  if (chown(path.c_str(), uid, gid) != 0 || chmod(path.c_str(), mode) != 0) std::abort();
}

// An access ACL granting user 1234 reading and writing, in the form the
// kernel keeps it: a version, then tag, permissions and id of each entry.
bool setacl(const std::string& path) {
  struct Entry {
    uint16_t tag, perm;
    uint32_t id;
  };
  const uint32_t version = 2;
  const Entry entries[] = {{0x01, 6, 0xFFFFFFFF},
                           {0x02, 6, 1234},
                           {0x04, 4, 0xFFFFFFFF},
                           {0x10, 6, 0xFFFFFFFF},
                           {0x20, 4, 0xFFFFFFFF}};
  std::string value(reinterpret_cast<const char*>(&version), sizeof version);
  value.append(reinterpret_cast<const char*>(entries), sizeof entries);
  return setxattr(path.c_str(), "system.posix_acl_access", value.data(), value.size(), 0) == 0;
}

bool makesocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  const bool made = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return made;
}

struct Target {
  const char* what;
  const char* name;     // the name given to SAVE AS, in directory "row"
  const char* reaches;  // the file the save writes through that name
  bool saved;
  unsigned kept;
  // Makes the target as the super-user; false where this system cannot.
  std::function<bool(uid_t user, gid_t group)> make;
};

class SaveTargets : public AppTest {
 protected:
  // SAVE AS `name` in a child process that runs as `user`: the status bar
  // must tell whether the file was saved. The child's exit status says how
  // it went.
  int saveasuser(const std::string& name, bool saved, uid_t user, gid_t group) {
    const pid_t child = fork();
    if (child != 0) {
      int status = -1;
      waitpid(child, &status, 0);
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (setgroups(0, nullptr) != 0 || setresgid(group, group, group) != 0 ||
        setresuid(user, user, user) != 0) {
      std::_Exit(SKIPPED);
    }
    // The user's own state directory, where a save in place keeps its record.
    setenv("XDG_STATE_HOME", (dir.path() + "/state").c_str(), 1);
    saveas(name).check([saved] {
      const bool failed = statusis("!!ERROR - FILE NOT SAVED!!");
      const bool box = boxshows(240, 200, "!!FILE NOT SAVED!!");
      if (failed != !saved || box != !saved) std::_Exit(2);
    });
    if (!saved) backend.key(KEY_ENTER);
    quit();
    std::_Exit(pixramain() == 0 && backend.finished() ? 0 : 3);
  }
};

TEST_F(SaveTargets, EachTargetIsSavedOrRefusedAndKeepsWhatTheUserHas) {
  if (geteuid() != 0) GTEST_SKIP() << "the targets of other owners need the super-user to make";
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user 'nobody' to run the saves as";
  const uid_t u = nobody->pw_uid;
  const gid_t g = nobody->pw_gid;
  ASSERT_EQ(chown(".", u, g), 0);
  const Target targets[] = {
      {"a plain file with set-ID bits, replaced whole", "p.bmp", "p.bmp", true,
       OWNER | MODE | OTHERS,
       [](uid_t u, gid_t g) { return picture("row/p.bmp", u, g, 06750), true; }},
      {"a read-only file", "r.bmp", "r.bmp", false, BYTES | INODE | MODE | OTHERS,
       [](uid_t u, gid_t g) { return picture("row/r.bmp", u, g, 0444), true; }},
      {"a file with a second hard link", "h.bmp", "second.bmp", true, INODE | OWNER | MODE | OTHERS,
       [](uid_t u, gid_t g) {
         picture("row/h.bmp", u, g, 0644);
         return link("row/h.bmp", "row/second.bmp") == 0;
       }},
      {"another user's file with set-ID bits", "o.bmp", "o.bmp", true,
       INODE | OWNER | MODE | OTHERS,
       [](uid_t, gid_t) { return picture("row/o.bmp", 0, 0, 06776), true; }},
      {"a file of another group", "g.bmp", "g.bmp", true, INODE | OWNER | MODE | OTHERS,
       [](uid_t u, gid_t) { return picture("row/g.bmp", u, 0, 0664), true; }},
      {"a file with an ACL", "a.bmp", "a.bmp", true, INODE | OWNER | MODE | XATTRS | OTHERS,
       [](uid_t u, gid_t g) { return picture("row/a.bmp", u, g, 0644), setacl("row/a.bmp"); }},
      {"a file with an extended attribute", "x.bmp", "x.bmp", true,
       INODE | OWNER | MODE | XATTRS | OTHERS,
       [](uid_t u, gid_t g) {
         picture("row/x.bmp", u, g, 0644);
         return setxattr("row/x.bmp", "user.comment", "kept", 4, 0) == 0;
       }},
      {"a writable file in a read-only directory", "d.bmp", "d.bmp", true,
       INODE | OWNER | MODE | OTHERS,
       [](uid_t u, gid_t g) {
         picture("row/d.bmp", u, g, 0644);
         return chmod("row", 0555) == 0;
       }},
      {"another user's file in a sticky directory", "s.bmp", "s.bmp", true,
       INODE | OWNER | MODE | OTHERS,
       [](uid_t, gid_t) {
         picture("row/s.bmp", 0, 0, 0666);
         return chown("row", 0, 0) == 0 && chmod("row", 01777) == 0;
       }},
      {"a FIFO", "f.bmp", "f.bmp", false, INODE | TYPE | OTHERS,
       [](uid_t u, gid_t g) {
         return mkfifo("row/f.bmp", 0666) == 0 && chown("row/f.bmp", u, g) == 0;
       }},
      {"a device", "n.bmp", "n.bmp", false, INODE | TYPE | OTHERS,
       [](uid_t, gid_t) { return mknod("row/n.bmp", S_IFCHR | 0666, makedev(1, 3)) == 0; }},
      {"a socket", "k.bmp", "k.bmp", false, INODE | TYPE | OTHERS,
       [](uid_t u, gid_t g) {
         return makesocket("row/k.bmp") && chown("row/k.bmp", u, g) == 0 &&
                chmod("row/k.bmp", 0666) == 0;
       }},
      {"a symbolic link", "l.bmp", "real.bmp", true, LINK | OTHERS,
       [](uid_t u, gid_t g) {
         picture("row/real.bmp", u, g, 0644);
         return symlink("real.bmp", "row/l.bmp") == 0;
       }},
      {"a dangling link", "dl.bmp", "made.bmp", true, LINK | OTHERS,
       [](uid_t, gid_t) { return symlink("made.bmp", "row/dl.bmp") == 0; }},
      {"a loop of links", "la.bmp", "lb.bmp", false, LINK | OTHERS,
       [](uid_t, gid_t) {
         return symlink("lb.bmp", "row/la.bmp") == 0 && symlink("la.bmp", "row/lb.bmp") == 0;
       }},
      {"another copy's swap file", "Pixra03.swp", "Pixra03.swp", false, BYTES | INODE | OTHERS,
       [](uid_t u, gid_t g) { return picture("row/Pixra03.swp", u, g, 0644), true; }},
      {"an unused swap-file name", "Pixra44.swp", "Pixra44.swp", false, TYPE | OTHERS,
       [](uid_t, gid_t) { return true; }},
  };
  for (const Target& t : targets) {
    SCOPED_TRACE(t.what);
    fs::create_directory("row");
    ASSERT_EQ(chown("row", u, g), 0);
    if (!t.make(u, g)) {
      std::printf("[  SKIPPED ] %s: cannot be made here\n", t.what);
      fs::remove_all("row");
      continue;
    }
    const std::string name = std::string("row/") + t.name;
    const std::string reaches = std::string("row/") + t.reaches;
    const Snapshot before = snapshot(name, reaches);
    const int status = saveasuser(name, t.saved, u, g);
    if (status == SKIPPED) GTEST_SKIP() << "cannot run as the user 'nobody' here";
    ASSERT_EQ(status, 0) << "the program did not report the save as it went";
    const Snapshot after = snapshot(name, reaches);
    if (t.saved) {
      EXPECT_EQ(after.bytes.size(), SAVED);
    }
    if ((t.kept & BYTES) != 0) {
      EXPECT_TRUE(after.bytes == before.bytes) << "the earlier bytes are gone";
    }
    if ((t.kept & INODE) != 0) {
      EXPECT_EQ(after.status.st_ino, before.status.st_ino);
      EXPECT_EQ(after.status.st_nlink, before.status.st_nlink);
    }
    if ((t.kept & OWNER) != 0) {
      EXPECT_EQ(after.status.st_uid, before.status.st_uid);
      EXPECT_EQ(after.status.st_gid, before.status.st_gid);
    }
    if ((t.kept & MODE) != 0) {
      EXPECT_EQ(after.status.st_mode & 07777, before.status.st_mode & 01777);
    }
    if ((t.kept & XATTRS) != 0) {
      EXPECT_EQ(after.xattrs, before.xattrs);
    }
    if ((t.kept & LINK) != 0) {
      EXPECT_TRUE(S_ISLNK(after.status.st_mode));
      EXPECT_EQ(after.linkto, before.linkto);
    }
    if ((t.kept & TYPE) != 0) {
      EXPECT_EQ(after.status.st_mode & S_IFMT, before.status.st_mode & S_IFMT);
    }
    if ((t.kept & OTHERS) != 0) {
      EXPECT_EQ(after.others, before.others);
    }
    EXPECT_EQ(swapfiles(), std::vector<std::string>{});
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(".")) {
      if (entry.path().filename() != "state") left.push_back(entry.path().filename());
    }
    EXPECT_EQ(left, std::vector<std::string>{"row"});
    const fs::path records = "state/pixra/saves";
    EXPECT_TRUE(!fs::exists(records) || fs::is_empty(records))
        << "the copy of the old bytes is gone";
    chmod("row", 0755);
    fs::remove_all("row");
  }
}

}  // namespace
