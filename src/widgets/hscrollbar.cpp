/*
 * Ties two arrows and an optional thumb to the shared scrolling code along x. The constructor
 * fixes the thumb's size and travel once, and both moving and setting a position rely on them.
 */
#include "widgets/hscrollbar.h"

#include <memory>

#include "widgets/scrolltrack.h"
#include "widgets/textbutton.h"

HScrollBar::HScrollBar(int l, int t, int r, int b, int rr, int cc, int pg)
    : Button(l, t, r, b),
      current(cc),
      range(rr),
      lb(std::make_unique<TextButton>("<", l, t, l + 9, b)),
      rb(std::make_unique<TextButton>(">", r - 9, t, r, b)) {
  // With l = 0 and r = 200 the track is 180 pixels, from 10 to 189.
  thumblayout(r - l - 20, range, pg, bwidth, phrange);
  if (bwidth != 0) bb = std::make_unique<Button>(l + 10, t, l + 9 + bwidth, b);
}

void HScrollBar::display() {
  drawscrollbar(*this, *lb, *rb, bb.get());
}

int HScrollBar::iswithin(int x, int y) {
  if (lb->iswithin(x, y) != 0 || rb->iswithin(x, y) != 0) return 1;
  return bb != nullptr && bb->iswithin(x, y) != 0 ? 1 : 0;
}

void HScrollBar::move() {
  if (bb == nullptr) return;
  scrollloop(*this, *lb, *rb, *bb, false, range, phrange, bwidth, current, pace, follow);
}

void HScrollBar::setcurrent(int value) {
  current = value;
  if (bb == nullptr) return;
  // left + 10 is the same origin that scrollloop computes, so both place the thumb alike.
  placethumb(*this, *bb, false, thumbposition(left + 10, phrange, current, range), bwidth);
}
