/*
 * Draws a titled box with one OK button over the saved screen, then polls keys before the mouse
 * until Enter, Esc or a press on OK ends it, and puts the screen back.
 */
#include "dialogs/messagebox.h"

#include "device/mouse.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/pacing.h"
#include "widgets/bevel.h"
#include "widgets/savearea.h"
#include "widgets/textbutton.h"

void showmessage(int left, int top, const char* msg) {
  // The title sets the width: a 120-pixel text gives w = 220, and OK then spans left + 70 to left
  // + 150.
  const int w = textwidth(msg) + 100;
  const int h = 60;

  hidemouse();
  // Taken before anything is drawn and with the pointer hidden, so that neither ends up in the
  // saved pixels.
  ScreenUnder area(left, top, left + w, top + h);
  drawbutton(left, top + 21, left + w, top + h, LOOK_NORMAL);
  drawtextbutton(msg, left, top, left + w, top + 20, LOOK_TITLE);
  TextButton ok("OK", left + w / 2 - 40, top + 30, left + w / 2 + 40, top + 50);
  ok.display(LOOK_NORMAL);
  showmouse();
  const int hidden = revealmouse();

  bool running = true;
  // Limits redrawing to the passes where the pointer enters or leaves OK.
  bool highlighted = false;
  while (running) {
    const int key = kbhit() != 0 ? getch() : 0;
    if (key == KEY_ENTER || key == KEY_ESCAPE) {
      running = false;
    } else if (key != 0) {
      // Any other key takes the next one with it; clicks made while that
      // key is awaited do not count.
      getch();
      dropclicks();
    } else {
      int x = 0;
      int y = 0;
      int b = 0;
      mouse_status(&x, &y, &b);
      const bool over = ok.iswithin(x, y) != 0;
      if (b != 0 && over) {
        hidemouse();
        ok.press(200);
        showmouse();
        running = false;
      } else if (over && !highlighted) {
        hidemouse();
        ok.highlight();
        showmouse();
        highlighted = true;
      } else if (!over && highlighted) {
        hidemouse();
        ok.display(LOOK_NORMAL);
        showmouse();
        highlighted = false;
      }
    }
    if (running) restpasses(REST_UNTIL_INPUT);
  }

  hidemouse();
  area.restore();
  showmouse();
  // Hides the pointer again as many times as revealmouse() reported, so the caller's own hides
  // still balance.
  for (int i = 0; i < hidden; ++i) hidemouse();
}
