/*
 * Sets up the headless screen, mouse and temporary working directory a benchmark runs in, and
 * polls the process's thread count to tell when background closing is over.
 */
#include "micro_support.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "device/mouse.h"
#include "platform/graphics.h"

BenchPlatform::BenchPlatform() {
  previous_ = std::filesystem::current_path();
  char name[] = "/tmp/pixra-micro-XXXXXX";
  dir_ = mkdtemp(name);
  std::filesystem::current_path(dir_);
  startplatform(&backend_);
  int driver = 9, mode = 2;
  initgraph(&driver, &mode, "pxrbmp");
  initmouse();
}

BenchPlatform::~BenchPlatform() {
  // Goes back first, or the process would be left in a removed directory.
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(dir_);
}

namespace {

// The threads of the process, from its status file; 0 when it cannot be read.
int threadcount() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
  }
  return 0;
}

}  // namespace

// The one thread left is the caller's own. A count of 0, from an unreadable status file, ends the
// wait at once.
void waitforclosing() {
  while (threadcount() > 1) std::this_thread::sleep_for(std::chrono::microseconds(200));
}
