#include "platform/shutdown.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "support/testsupport.h"

namespace {

void saygoodbye() {
  std::fputs("cleanup ran\n", stderr);
}

TEST(Shutdown, QuitRunsTheCleanupsOnceEach) {
  HeadlessBackend backend;
  startplatform(&backend);
  addcleanup(saygoodbye);
  addcleanup(saygoodbye);
  EXPECT_EXIT(quitprogram(3), ::testing::ExitedWithCode(3), "^cleanup ran\n$");
}

TEST(Shutdown, MemoryErrorPrintsAndEndsAtOnce) {
  HeadlessBackend backend;
  startplatform(&backend);
  TempDir dir;
  addcleanup(saygoodbye);
  EXPECT_EXIT(
      {
        if (std::freopen("out.txt", "w", stdout) == nullptr) std::_Exit(2);
        memoryerror();
      },
      ::testing::ExitedWithCode(1), "^$");
  std::ifstream in("out.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "ERROR:MEMORY\n");
}

}  // namespace
