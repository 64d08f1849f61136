#include <cstdio>
#include <string>

#include "app/commandline.h"
#include "app/program.h"
#include "platform/headless.h"
#include "sdl/sdl_backend.h"

// The window program: the command line, the SDL backend under the platform
// layer, then the program itself. Help, the version and a wrong command line
// are answered before any window opens.
int main(int argc, char** argv) {
  std::string picture;
  const int answered = readcommandline(argc, argv, stdout, stderr, picture);
  if (answered >= 0) return answered;
  SdlBackend backend;
  if (!backend.isopen()) {
    std::fprintf(stderr, "pixra: cannot open the window: %s\n", backend.error());
    return 1;
  }
  startplatform(&backend);
  return pixramain(picture);
}
