#include "app/program.h"

#include "app/commandline.h"
#include "app/mainscreen.h"
#include "app/startup.h"
#include "device/mouse.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/pacing.h"
#include "platform/shutdown.h"
#include "safewrite/saverepair.h"
#include "session/session.h"
#include "store/diskbuffer.h"
#include "store/history.h"

namespace {

// The opening wipe: black discs growing from the centre of the screen by one
// pixel of radius per step.
constexpr int WIPE_X = 320;
constexpr int WIPE_Y = 240;
constexpr int WIPE_DISCS = 200;

// The waits on the logo screen: the whole key passes it (both codes of an
// extended key).
void waitforkey() {
  if (getch() == KEY_EXTENDED) getch();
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
  // A session that changed is kept before the files go that it needs.
  addcleanup(keepsession);
  addcleanup(DiskBuffer::removeall);
  addcleanup(History::removeall);
  catchendings();
  repaircutsaves();
  beginsession();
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
  // Clicks made on the logo or during the wipe, before the main screen is
  // there, do not reach it.
  dropclicks();
  runmainscreen(picture.empty() ? picture : absolutepicture(picture));
  deinitialise();
  closegraph();
  return 0;
}
