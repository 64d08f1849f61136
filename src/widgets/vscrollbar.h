#pragma once

#include <memory>

#include "widgets/button.h"
#include "widgets/scrolltrack.h"
#include "widgets/textbutton.h"

// A vertical scroll bar: a dark grey track between an upward arch (code page
// 437 character 239) at the top and "U" at the bottom and, when there is
// something to scroll, a thumb sized to the visible share. `current` runs from 0 to `range`; the
// owner reads it after move().
class VScrollBar : public Button {
 public:
  int current;
  int range;
  int phrange;
  int bheight;
  std::unique_ptr<TextButton> lb;
  std::unique_ptr<TextButton> rb;
  // The thumb, none when there is nothing to scroll.
  std::unique_ptr<Button> bb;
  // How a held arrow steps.
  ArrowPace pace;

  // `pg`: the positions the view shows at a time (see thumblayout), or 0.
  VScrollBar(int l, int t, int r, int b, int rr, int cc, int pg = 0);
  VScrollBar(const VScrollBar&) = delete;
  VScrollBar& operator=(const VScrollBar&) = delete;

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
