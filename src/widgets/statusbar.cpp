/*
 * Keeps the texts of a two-field status line and repaints a field on request. settext only records
 * a text and sets a bit in `change`; display tests the bit of the field asked for, draws and then
 * clears both bits. drawprogress paints over the second field without touching that state, so the
 * field must be drawn again to cover it.
 */
#include "widgets/statusbar.h"

#include "device/mouse.h"
#include "platform/graphics.h"
#include "widgets/bevel.h"

void drawprogress(double fraction) {
  setfillstyle(1, 1);
  // The left edge is 482 and the width 155, so a fraction of 0.5 ends at pixel 559.
  bar(PROGRESS_LEFT, PROGRESS_TOP, static_cast<int>(fraction * PROGRESS_WIDTH + PROGRESS_LEFT),
      PROGRESS_BOTTOM);
}

StatusBar::StatusBar(int l, int t, int r, int b) : Button(l, t, r, b) {}

void StatusBar::settext(const char* msg, int index) {
  if (message1 == msg) return;
  if (index == FIRST_FIELD) {
    message1 = msg;
    change |= 1;
  } else if (message2 != msg) {
    message2 = msg;
    change |= 2;
  }
}

void StatusBar::display(int opt) {
  switch (opt) {
    case WHOLE_BAR:
      hidemouse();
      drawbutton(left, top, right, bottom, LOOK_NORMAL);
      drawfirst();
      drawsecond();
      change = 0;
      showmouse();
      break;
    case FIRST_CHANGED:
      if (change & 1) {
        hidemouse();
        drawfirst();
        change = 0;
        showmouse();
      }
      break;
    case SECOND_CHANGED:
      if (change & 2) {
        drawsecond();
        change = 0;
      }
      break;
    default:
      break;
  }
}

int StatusBar::split() const {
  return statusbarsplit(left, right);
}

void StatusBar::drawfirst() {
  drawtextbutton(message1.c_str(), left + 1, top + 1, split(), bottom - 1, 1);
}

void StatusBar::drawsecond() {
  // Starting one pixel past the split keeps the two bevels from overlapping.
  drawtextbutton(message2.c_str(), split() + 1, top + 1, right - 1, bottom - 1, 1);
}
