#include "app/mainscreen.h"

#include "device/mouse.h"
#include "platform/keyboard.h"

// The frame of the main loop before the main screen exists: each pass reads a
// waiting key or polls the mouse. Nothing sets `con` to 0 yet, so the program
// ends by closing its window.
void runmainscreen() {
  const int con = 1;
  int mx = 0, my = 0, mb = 0;
  while (con) {
    if (kbhit()) {
      getch();
    } else {
      mouse_status(&mx, &my, &mb);
    }
  }
}
