// pixra-idle: what the program costs while it waits, on the headless backend.
//
// Runs the whole program on a script that brings it into each place where it
// waits for the user (the logo, the main screen with the pointer on the
// picture and at rest as an arrow, a tool's tip, an open menu, a message box,
// the file chooser, the text tool) and lets ten simulated minutes of rest go
// by there. Prints the CPU time spent per simulated second, as a share of a
// core, and the polls the program made itself per simulated second, each of
// which would be a wake-up of a real backend.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>

#include "app/program.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/pacing.h"

namespace {

// Ten minutes of rest: passes of PASS_MS, two polls each.
constexpr int REST_POLLS = 2 * 600 * 1000 / PASS_MS;

double cpuseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Place {
  const char* name;
  std::function<void(HeadlessBackend&)> reach;
};

const Place PLACES[] = {
    {"logo", [](HeadlessBackend&) {}},
    {"main screen, pointer on the picture",
     [](HeadlessBackend& b) { b.key(' ').move(300, 200).idle(10); }},
    {"main screen, resting arrow", [](HeadlessBackend& b) { b.key(' ').move(300, 12).idle(10); }},
    {"a tool's tip", [](HeadlessBackend& b) { b.key(' ').move(14, 332).idle(400); }},
    {"menu FILE open", [](HeadlessBackend& b) { b.key(' ').move(300, 200).extkey(KEY_ALT_F); }},
    {"message box (IMG INFO)",
     [](HeadlessBackend& b) { b.key(' ').move(300, 200).extkey(KEY_ALT_H).key('i'); }},
    {"file chooser (OPEN)",
     [](HeadlessBackend& b) { b.key(' ').move(300, 200).extkey(KEY_ALT_F).key('o'); }},
    {"text tool", [](HeadlessBackend& b) { b.key(' ').click(36, 354).click(300, 200); }},
};

// Runs the program in a child process, which the closed window ends; the
// child prints the place's row.
void measure(const Place& place) {
  const pid_t child = fork();
  if (child < 0) return;
  if (child == 0) {
    HeadlessBackend backend;
    startplatform(&backend);
    place.reach(backend);
    double cpu = 0;
    uint64_t polls = 0;
    uint64_t ms = 0;
    backend
        .check([&] {
          cpu = cpuseconds();
          polls = backend.ownpolls();
          ms = backend.nowms();
        })
        .idle(REST_POLLS)
        .check([&] {
          const double seconds = static_cast<double>(backend.nowms() - ms) / 1000;
          std::printf("| %s | %.4f | %.1f |\n", place.name, (cpuseconds() - cpu) / seconds * 100,
                      static_cast<double>(backend.ownpolls() - polls) / seconds);
          std::fflush(stdout);
        })
        .closewindow();
    pixramain();
    std::_Exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
  // The program finds its resources beside it; the swap files go to a
  // directory of its own.
  const std::filesystem::path here = std::filesystem::absolute(argv[0]).parent_path();
  std::filesystem::current_path(here);
  (void)argc;
  std::printf("Headless, ten simulated minutes in each place:\n\n");
  std::printf("| place | CPU, %% of a core | own polls a second |\n|---|---|---|\n");
  std::fflush(stdout);
  for (const Place& place : PLACES) measure(place);
  return 0;
}
