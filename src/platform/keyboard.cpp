#include "keyboard.h"

#include "input.h"
#include "pacing.h"

int kbhit() {
  pollinput(true);
  return keyqueued() ? 1 : 0;
}

int getch() {
  int code = 0;
  while (!takekey(code)) pollinput(true);
  return code;
}
