#include "app/program.h"

#include <signal.h>

#include <initializer_list>

#include "app/commandline.h"
#include "app/mainscreen.h"
#include "app/startup.h"
#include "device/mouse.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/pacing.h"
#include "platform/shutdown.h"
#include "store/diskbuffer.h"

namespace {

// The opening wipe: black discs growing from the centre of the screen by one
// pixel of radius per step.
constexpr int WIPE_X = 320;
constexpr int WIPE_Y = 240;
constexpr int WIPE_DISCS = 200;

// SIGINT and SIGTERM end the program without leaving swap files; the handler
// is reset on entry, so the signal raised again ends the process as it would
// have ended without the handler.
void endonsignal(int sig) {
  DiskBuffer::removeall();
  raise(sig);
}

// Installs the handler for each signal that nothing handles yet. The window
// backend handles them itself, turning them into a close of the window; a
// signal that the parent process ignores stays ignored.
void catchsignals() {
  for (const int sig : {SIGINT, SIGTERM}) {
    struct sigaction current = {};
    if (sigaction(sig, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action = {};
    action.sa_handler = endonsignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
  }
  // Under a file size limit a write past it fails instead of ending the
  // program, so a save is reported and a swap file is kept in memory.
  signal(SIGXFSZ, SIG_IGN);
}

// The waits on the logo screen: the whole key passes it (both codes of an
// extended key), and clicks made on the logo do not reach the main screen.
void waitforkey() {
  if (getch() == 0) getch();
  dropclicks();
}

// Each delay presents the disc just drawn, so the wipe plays as a short
// animation of about a fifth of a second.
void openingwipe() {
  setfillstyle(1, 0);
  setcolor(0);
  for (int r = 0; r < WIPE_DISCS; ++r) {
    fillellipse(WIPE_X, WIPE_Y, r, r);
    delay(1);
  }
}

}  // namespace

int pixramain(const std::string& picture) {
  addcleanup(DiskBuffer::removeall);
  catchsignals();
  int GD = 9;
  int GM = 2;
  initgraph(&GD, &GM, "pxrbmp");
  initialise();
  if (initmouse() == 0) {
    outtextxy(0, 0, "Mouse Initialisation Failed");
    outtextxy(0, 10, "Press any key to exit");
    deinitialise();
    waitforkey();
    closegraph();
    return 1;
  }
  waitforkey();
  openingwipe();
  cleardevice();
  runmainscreen(picture.empty() ? picture : absolutepicture(picture));
  deinitialise();
  closegraph();
  return 0;
}
