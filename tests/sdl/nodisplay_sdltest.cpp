// The window program started where there is no display at all: it ends with
// status 1 and its own message alone, none of the window system libraries'
// complaints about the display they looked for.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// How long the program may take to give up; it needs a fraction of a second.
constexpr int PATIENCE_MS = 30000;

struct Ended {
  int status = -1;
  std::string errors;
};

// Runs the program with only `environment`, its output thrown away and its
// standard error kept; a program still running at the deadline is killed.
Ended runalone(const std::vector<std::string>& environment) {
  Ended ended;
  int pipefd[2];
  if (pipe(pipefd) != 0) return ended;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipefd[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipefd[0]);
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(PIXRA_PROGRAM), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, PIXRA_PROGRAM, &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipefd[1]);
  if (spawned != 0) {
    close(pipefd[0]);
    return ended;
  }
  pollfd wait = {pipefd[0], POLLIN, 0};
  char buffer[512];
  for (;;) {
    if (poll(&wait, 1, PATIENCE_MS) <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    const ssize_t n = read(pipefd[0], buffer, sizeof buffer);
    if (n <= 0) break;
    ended.errors.append(buffer, static_cast<size_t>(n));
  }
  close(pipefd[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) ended.status = WEXITSTATUS(status);
  return ended;
}

TEST(NoDisplayTest, OnlyTheProgramsOwnMessageIsWritten) {
  // The sanitizers, when built in, leave alone the blocks that the window
  // system's libraries keep.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const Ended ended =
      runalone({std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":detect_leaks=0"});
  EXPECT_EQ(ended.status, 1);
  EXPECT_EQ(ended.errors,
            "pixra: cannot open the window: no display was found to open the window on\n");
}

}  // namespace
