#include <cstdio>

#include "app/program.h"
#include "platform/headless.h"
#include "sdl/sdl_backend.h"

// The window program: the SDL backend under the platform layer, then the
// program itself. It takes no command line.
int main() {
  SdlBackend backend;
  if (!backend.isopen()) {
    std::fprintf(stderr, "pixra: cannot open the window: %s\n", backend.error());
    return 1;
  }
  startplatform(&backend);
  return pixramain();
}
