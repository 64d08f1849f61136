/*
 * Checks wildcard matching on plain strings, then directory searches on real files. The fixture
 * fills a fresh temporary directory that is also the current one, so the tests can use short
 * relative patterns. Results are compared as whole lists of names, which pins the order as well as
 * the selection.
 */
#include "platform/dirsearch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/testsupport.h"

namespace {

void makefile(const std::string& name, int size) {
  std::ofstream(name, std::ios::binary) << std::string(static_cast<size_t>(size), 'x');
}

std::vector<std::string> names(const std::vector<DirEntry>& entries) {
  std::vector<std::string> out;
  for (const DirEntry& e : entries) out.push_back(e.name);
  return out;
}

class DirSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    startplatform(&backend);
    // The names mix upper and lower case, none, one and two dots, and a leading dot, so that each
    // pattern has near misses to refuse.
    for (const char* name :
         {"a.bmp", "B.BMP", "c.txt", "noext", "ab.txt", ".hidden", "d.bmp.txt"}) {
      makefile(name, 5);
    }
    mkdir("Sub", 0755);
    // A link to a directory must count as a directory, while the dangling one below has no target
    // but must still be listed.
    symlink("Sub", "linkdir");
    symlink("missing", "dangling");
  }
  HeadlessBackend backend;
  // Built before SetUp runs, so the relative names made there land in this directory.
  TempDir dir;
};

TEST(WildMatch, DosWildcards) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // Case is ignored, '?' takes exactly one character, and "*.*" also takes a name without a dot,
  // whereas "*.txt" still needs its extension.
  const Case cases[] = {
      {"*.*", "a.bmp", true},
      {"*.*", "noext", true},
      {"*.BMP", "a.bmp", true},
      {"*.bmp", "B.BMP", true},
      {"*.bmp", "a.bmp.txt", false},
      {"?.txt", "c.txt", true},
      {"?.txt", "ab.txt", false},
      {"a*", "ab.txt", true},
      {"*b*", "a.bmp", true},
      {"*", "", true},
      {"", "a", false},
      {"a?c", "abc", true},
      {"NO*.*", "noext", true},
      {"*.txt", "noext", false},
      {"***x", "abx", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wildmatch(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
}

TEST_F(DirSearch, PatternsSelectSortedVisibleEntries) {
  struct Case {
    std::string pattern;
    std::vector<std::string> expected;
  };
  // Sorting ignores case, which puts "ab.txt" before "B.BMP"; ".hidden" is left out even for
  // "*.*", and the directory part of a pattern does not appear in the names.
  const Case cases[] = {
      {"./*.*",
       {"a.bmp", "ab.txt", "B.BMP", "c.txt", "d.bmp.txt", "dangling", "linkdir", "noext", "Sub"}},
      {"*.BMP", {"a.bmp", "B.BMP"}},
      {"?.txt", {"c.txt"}},
      {dir.path() + "/*.txt", {"ab.txt", "c.txt", "d.bmp.txt"}},
      {"./*.none", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(names(dirsearch(c.pattern)), c.expected) << c.pattern;
}

TEST_F(DirSearch, EntriesCarrySizeAndDirectoryFlag) {
  for (const DirEntry& e : dirsearch("*.*")) {
    const bool isdir = e.name == "Sub" || e.name == "linkdir";
    EXPECT_EQ(e.isdir, isdir) << e.name;
    // The dangling link has no file behind it to give a size, so only its flag is checked.
    if (!isdir && e.name != "dangling") {
      EXPECT_EQ(e.size, 5u) << e.name;
    }
  }
}

TEST_F(DirSearch, LongNamesAreKeptWhole) {
  const std::string longname(200, 'n');
  makefile(longname + ".bmp", 1);
  const std::vector<DirEntry> found = dirsearch("n*.bmp");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, longname + ".bmp");
}

TEST_F(DirSearch, UnreadableOrMissingDirectoryGivesNothing) {
  EXPECT_TRUE(dirsearch("nothere/*.*").empty());
  // Here the directory part names an ordinary file.
  EXPECT_TRUE(dirsearch("a.bmp/*.*").empty());
  // The super-user can read a directory whatever its mode, so this case is only meaningful for
  // other users.
  if (geteuid() != 0) {
    mkdir("locked", 0);
    EXPECT_TRUE(dirsearch("locked/*.*").empty());
    chmod("locked", 0755);
  }
}

TEST_F(DirSearch, RootIsTheEmptyDirectoryPart) {
  bool foundtmp = false;
  // The fixture makes no "tmp", so finding one shows that the root was read and not the current
  // directory.
  for (const DirEntry& e : dirsearch("/*.*")) foundtmp |= e.name == "tmp" && e.isdir;
  EXPECT_TRUE(foundtmp);
}

TEST_F(DirSearch, FindEntryAndCurrentDir) {
  DirEntry entry;
  ASSERT_TRUE(findentry("Sub", entry));
  EXPECT_TRUE(entry.isdir);
  // A path may be given, but the entry holds only its last component.
  ASSERT_TRUE(findentry(dir.path() + "/c.txt", entry));
  EXPECT_EQ(entry.name, "c.txt");
  EXPECT_EQ(entry.size, 5u);
  EXPECT_FALSE(findentry("nothere", entry));
  EXPECT_EQ(currentdir(), std::filesystem::canonical(dir.path()).string());
  // Keep this last: afterwards relative names no longer mean the fixture's files.
  ASSERT_EQ(chdir("/"), 0);
  EXPECT_EQ(currentdir(), "");
}

}  // namespace
