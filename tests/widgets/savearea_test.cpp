#include "widgets/savearea.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/headless.h"

namespace {

// Asks for nearly 4 GiB with the address space limited to 256 MiB.
void allocatetoomuch() {
  dup2(STDERR_FILENO, STDOUT_FILENO);
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = 256u << 20;
  setrlimit(RLIMIT_AS, &limit);
  SaveArea area(0xFFFFFFF0u);
  static_cast<volatile unsigned char*>(area.data())[0] = 0;
}

// An allocation that fails ends the program at once with "ERROR:MEMORY" on
// the standard output (sent to the standard error here, where the death test
// looks) and exit status 1.
TEST(SaveAreaDeathTest, FailedAllocationEndsWithMemoryError) {
  HeadlessBackend backend;
  startplatform(&backend);
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
  EXPECT_EXIT(allocatetoomuch(), testing::ExitedWithCode(1), "ERROR:MEMORY");
}

}  // namespace
