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
  ASSERT_TRUE(std::filesystem::exists(besideprogram));
  EXPECT_EQ(resourcepath("font1.pxf"), besideprogram.string());
}

TEST(Resources, MissingEverywhereGivesTheLocalPath) {
  HeadlessBackend backend;
  startplatform(&backend);
  TempDir dir;
  EXPECT_EQ(resourcepath("no-such-resource.bmp"), "pxrbmp/no-such-resource.bmp");
}

}  // namespace
