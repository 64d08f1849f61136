/*
 * Fits two arrow buttons and an optional thumb into one rectangle, then hands them to the
 * scroll-track helpers for drawing, scrolling and thumb placement.
 */
#include "widgets/vscrollbar.h"

#include <memory>

#include "widgets/scrolltrack.h"
#include "widgets/textbutton.h"

VScrollBar::VScrollBar(int l, int t, int r, int b, int rr, int cc, int pg)
    : Button(l, t, r, b),
      current(cc),
      range(rr),
      lb(std::make_unique<TextButton>("\xEF", l, t, r, t + 9)),
      rb(std::make_unique<TextButton>("U", l, b - 9, r, b)) {
  thumblayout(b - t - 20, range, pg, bheight, phrange);
  // Edges are inclusive: with t = 0 and bheight = 30 the thumb covers rows 10 to 39, just below
  // the arrow's 0 to 9.
  if (bheight != 0) bb = std::make_unique<Button>(l, t + 10, r, t + 9 + bheight);
}

void VScrollBar::display() {
  drawscrollbar(*this, *lb, *rb, bb.get());
}

int VScrollBar::iswithin(int x, int y) {
  if (lb->iswithin(x, y) != 0 || rb->iswithin(x, y) != 0) return 1;
  return bb != nullptr && bb->iswithin(x, y) != 0 ? 1 : 0;
}

void VScrollBar::move() {
  if (bb == nullptr) return;
  scrollloop(*this, *lb, *rb, *bb, true, range, phrange, bheight, current, pace);
}

void VScrollBar::setcurrent(int value) {
  // Stored before the thumb check, so `current` is updated even without a thumb.
  current = value;
  if (bb == nullptr) return;
  placethumb(*this, *bb, true, thumbposition(top + 10, phrange, current, range), bheight);
}
