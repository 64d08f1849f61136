#include "platform/shutdown.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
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

// The cleanups run on every way out but the memory error: a signal that ends
// a process by default (which then ends it), and an exit made elsewhere, as a
// library makes one. A broken pipe is ignored.
TEST(Shutdown, SignalsAndExitsRunTheCleanups) {
  HeadlessBackend backend;
  startplatform(&backend);
  addcleanup(saygoodbye);
  catchendings();
  for (const int sig : {SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGXCPU, SIGRTMIN}) {
    EXPECT_EXIT(raise(sig), ::testing::KilledBySignal(sig), "^cleanup ran\n$") << sig;
  }
  EXPECT_EXIT(std::exit(1), ::testing::ExitedWithCode(1), "^cleanup ran\n$");
  EXPECT_EXIT(
      {
        raise(SIGPIPE);
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(4), "^$");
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
