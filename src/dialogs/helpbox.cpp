#include "dialogs/helpbox.h"

#include "device/mouse.h"
#include "platform/graphics.h"
#include "platform/pacing.h"
#include "widgets/savearea.h"

void showhelp(int x, int y, const char* msg) {
  const int tw = textwidth(msg);
  const int th = textheight(msg);

  hidemouse();
  // A box that would run off the right or bottom edge is moved back so that
  // it ends 2 pixels inside the screen.
  if (x + tw + 5 > 639) x = 634 - tw;
  if (y + th + 5 > 479) y = 474 - th;

  ScreenUnder area(x, y, x + tw + 3, y + th + 3);
  setcolor(14);
  setfillstyle(1, 1);
  bar(x, y, x + tw + 3, y + th + 3);
  outtextxy(x + 1, y + 1, msg);

  // A press or a release ends the tip but stays queued, so the loop that
  // called it sees that change as well: a click that ends a tip counts.
  int mx = 0;
  int my = 0;
  int mb = 0;
  bool changed = mouse_moves(&mx, &my, &mb);
  showmouse();
  int nx = mx;
  int ny = my;
  int nb = mb;
  while (!changed && nx == mx && ny == my) {
    // A key typed meanwhile waits for the caller and must not end the rest.
    restpasses(REST_UNTIL_INPUT, Awaits::MOUSE);
    changed = mouse_moves(&nx, &ny, &nb);
  }

  hidemouse();
  area.restore();
  showmouse();
}
