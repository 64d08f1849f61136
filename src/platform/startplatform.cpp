/*
 * Puts the device state back to its start values before the backend is set.
 */
#include "frame.h"
#include "headless.h"
#include "input.h"
#include "pacing.h"
#include "pointer.h"
#include "random.h"
#include "screen.h"

void startplatform(Backend* backend) {
  resetscreen();
  resetinput();
  resetpointer();
  resetframe();
  resetrandom();
  resetpacing();
  setbackend(backend);
}
