#pragma once

#include <functional>
#include <memory>

#include "widgets/button.h"
#include "widgets/scrolltrack.h"
#include "widgets/textbutton.h"

// A horizontal scroll bar: a dark grey track between the arrows "<" and ">"
// and, when there is something to scroll, a thumb sized to the visible
// share. `current` runs from 0 to `range`; the owner reads it after move().
class HScrollBar : public Button {
 public:
  int current;
  int range;
  int phrange;
  int bwidth;
  std::unique_ptr<TextButton> lb;
  std::unique_ptr<TextButton> rb;
  // The thumb, none when there is nothing to scroll.
  std::unique_ptr<Button> bb;
  // How a held arrow steps.
  ArrowPace pace;
  // Called while move() runs, after each change of `current`.
  std::function<void()> follow;

  // `pg`: the positions the view shows at a time (see thumblayout), or 0.
  HScrollBar(int l, int t, int r, int b, int rr, int cc, int pg = 0);
  HScrollBar(const HScrollBar&) = delete;
  HScrollBar& operator=(const HScrollBar&) = delete;

  using Button::display;
  using Button::move;
  // The track, the arrows and the thumb.
  void display();
  // 1 on an arrow or on the thumb, 0 elsewhere (the bare track included).
  int iswithin(int x, int y) override;
  // The scrolling loop for a button that went down on the bar; returns when
  // the buttons are up. A bar without a thumb does nothing.
  void move();
  // Sets `current` and puts the thumb where a drag to it would.
  void setcurrent(int value);
};
