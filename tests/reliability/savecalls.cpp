// The whole program on the headless backend, for a test that watches its
// calls from outside (save_order_test): it opens the picture named on its
// command line, draws a dot at screen (60, 60) with the pencil, saves with
// FILE, SAVE and ends. Its exit status is the program's, or 2 when the
// script was not used up.

#include "app/apptest.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  HeadlessBackend backend;
  startplatform(&backend);
  backend.key(' ').idle(10);
  AppTest::choosetool(backend, TOOL_PENCIL).click(60, 60).idle(10);
  backend.key(AppTest::FILEKEY).idle(10).key('s').idle(10);
  backend.click(625, 10);
  const int status = pixramain(argv[1]);
  return backend.finished() ? status : 2;
}
