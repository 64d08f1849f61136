/*
 * Checks the order in which a resource file is looked for: the current directory, the program's
 * own, the shared data directory, and last a local path as fallback. Each test works in a new
 * temporary directory, so only the files it makes there can be found first. The later tests pass a
 * made-up program directory as second argument.
 */
#include "platform/resources.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/testsupport.h"

namespace {

TEST(Resources, CurrentDirectoryComesFirst) {
  HeadlessBackend backend;
  startplatform(&backend);
  TempDir dir;
  mkdir("pxrbmp", 0755);
  std::ofstream("pxrbmp/select.bmp") << "x";
  EXPECT_EQ(resourcepath("select.bmp"), "pxrbmp/select.bmp");
}

TEST(Resources, ThenTheDirectoryOfTheProgram) {
  HeadlessBackend backend;
  startplatform(&backend);
  TempDir dir;
  const std::filesystem::path besideprogram =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "pxrbmp" / "font1.pxf";
  // Without this file the search would go on past the program's directory, so the test stops here.
  ASSERT_TRUE(std::filesystem::exists(besideprogram));
  EXPECT_EQ(resourcepath("font1.pxf"), besideprogram.string());
}

// An installed layout whose prefix is not the one the program was built for:
// <prefix>/bin holds the program, <prefix>/share/pixra/pxrbmp the resources.
TEST(Resources, ThenTheDataDirectoryBesideTheProgramsBinDirectory) {
  HeadlessBackend backend;
  startplatform(&backend);
  TempDir dir;
  std::filesystem::create_directories("prefix/bin");
  std::filesystem::create_directories("prefix/share/pixra/pxrbmp");
  std::ofstream("prefix/share/pixra/pxrbmp/logo.bmp") << "x";
  const std::string bin = dir.path() + "/prefix/bin";
  // The ".." stays in the result, which is compared as text.
  EXPECT_EQ(resourcepath("logo.bmp", bin), bin + "/../share/pixra/pxrbmp/logo.bmp");
}

TEST(Resources, BesideTheProgramComesBeforeTheDataDirectory) {
  HeadlessBackend backend;
  startplatform(&backend);
  TempDir dir;
  std::filesystem::create_directories("prefix/bin/pxrbmp");
  std::filesystem::create_directories("prefix/share/pixra/pxrbmp");
  // Both places hold the file, so only the order of the search decides.
  std::ofstream("prefix/bin/pxrbmp/logo.bmp") << "x";
  std::ofstream("prefix/share/pixra/pxrbmp/logo.bmp") << "x";
  const std::string bin = dir.path() + "/prefix/bin";
  EXPECT_EQ(resourcepath("logo.bmp", bin), bin + "/pxrbmp/logo.bmp");
}

TEST(Resources, MissingEverywhereGivesTheLocalPath) {
  HeadlessBackend backend;
  startplatform(&backend);
  TempDir dir;
  // A path comes back though no such file exists, so callers can't take the result as proof of
  // one.
  EXPECT_EQ(resourcepath("no-such-resource.bmp"), "pxrbmp/no-such-resource.bmp");
}

}  // namespace
