#include "keyboard.h"

#include "input.h"
#include "pacing.h"

int kbhit() {
  pollinput(true);
  return keyqueued() ? 1 : 0;
}

// The wait for a key sleeps between the polls until input arrives.
int getch() {
  int code = 0;
  while (!takekey(code)) {
    pollinput(true);
    if (!keywaiting()) restpasses(REST_UNTIL_INPUT, Awaits::KEYS);
  }
  return code;
}
