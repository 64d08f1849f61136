#include "micro_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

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
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(dir_);
}
