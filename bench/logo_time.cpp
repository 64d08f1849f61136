// The time from starting the program to its logo on the screen, seen from
// outside as a user sees it: a client of the same X server starts the program,
// then reads the pixels of its window until the logo screen's white frame is
// there. Run on an X server of its own (a virtual one: Xvfb), with the screen
// no larger than 1279 x 959, so that the window opens at scale 1.
//
//   logo-time PROGRAM [RUNS]
//
// prints the time of each run and their median, in milliseconds.

#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "xwindow.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// One run: milliseconds from the start to the logo, or a negative number.
double onerun(Display* display, const char* program) {
  // The window of the run before must be gone first.
  for (int i = 0; i < 10000 && findpixra(display) != 0; ++i) usleep(200);
  char* argv[] = {const_cast<char*>(program), nullptr};
  const Clock::time_point start = Clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return -1;
  double elapsed = -1;
  Window window = 0;
  while (elapsed < 0 && std::chrono::duration<double>(Clock::now() - start).count() < 10) {
    if (window == 0) window = findpixra(display);
    if (window != 0 && showslogo(display, window)) {
      elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) return -1;
    usleep(200);
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: logo-time PROGRAM [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "logo-time: no X display\n");
    return 1;
  }
  XSetErrorHandler(ignorexerror);
  const std::string program = std::filesystem::absolute(argv[1]).string();
  // The program keeps its swap files in the current directory.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pixra-logo-time";
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const double ms = onerun(display, program.c_str());
    if (ms < 0) {
      std::fprintf(stderr, "logo-time: run %d did not show the logo\n", i + 1);
      return 1;
    }
    std::printf("run %d: %.1f ms\n", i + 1, ms);
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  std::printf("median of %d runs: %.1f ms\n", runs, times[times.size() / 2]);
  XCloseDisplay(display);
  return 0;
}
