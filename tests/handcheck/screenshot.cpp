// Hand check: runs the program on the headless backend and writes the logo
// screen and the main screen as logo.bmp and main.bmp in the directory given
// (the current one by default), for looking at and for the README picture:
//   convert main.bmp docs/screenshot.png

#include <string>

#include "app/program.h"
#include "platform/headless.h"
#include "support/testsupport.h"

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  HeadlessBackend backend;
  startplatform(&backend);
  backend.check([&] { writescreenbmp(dir + "/logo.bmp"); })
      .key(' ')
      .check([&] { writescreenbmp(dir + "/main.bmp"); })
      .closewindow();
  return pixramain();
}
