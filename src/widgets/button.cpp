/*
 * Draws, moves and hit-tests the base control; press and highlight go through the virtual display,
 * so a derived button shows its own look.
 */
#include "widgets/button.h"

#include "platform/graphics.h"
#include "platform/pacing.h"
#include "widgets/bevel.h"

Button::Button(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

void Button::display(int pressed) {
  drawbutton(left, top, right, bottom, pressed);
}

void Button::press(int del) {
  display(1);
  delay(del);
  display(0);
}

void Button::highlight() {
  display(2);
  setcolor(14);
  rectangle(left + 1, top + 1, right - 1, bottom - 1);
}

int Button::iswithin(int x, int y) {
  // The edges do not count: from 10 to 20, only 11 to 19 hit.
  return left < x && x < right && top < y && y < bottom ? 1 : 0;
}

void Button::move(int l, int t, int r, int b) {
  left = l;
  top = t;
  right = r;
  bottom = b;
}
