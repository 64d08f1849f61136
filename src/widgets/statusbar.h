#pragma once

#include <string>

#include "widgets/button.h"

// The first field of a status bar from `left` to `right` ends a quarter of
// the width from the right.
constexpr int statusbarsplit(int left, int right) {
  return right - (right - left) / 4;
}

// The main screen's status bar, along the bottom of the screen.
constexpr int STATUSBAR_LEFT = 0;
constexpr int STATUSBAR_TOP = 463;
constexpr int STATUSBAR_RIGHT = 639;
constexpr int STATUSBAR_BOTTOM = 479;

// The progress bar of loading and saving, inside the bevel of its second field.
constexpr int PROGRESS_LEFT = statusbarsplit(STATUSBAR_LEFT, STATUSBAR_RIGHT) + 2;
constexpr int PROGRESS_TOP = STATUSBAR_TOP + 1;
constexpr int PROGRESS_BOTTOM = STATUSBAR_BOTTOM - 2;
constexpr int PROGRESS_WIDTH = STATUSBAR_RIGHT - 2 - PROGRESS_LEFT;

// The progress bar over the right part of the status bar, blue over the
// fraction done of its width.
void drawprogress(double fraction);

// The fields of the status bar that settext records a text for.
enum StatusField { FIRST_FIELD, SECOND_FIELD };
// What StatusBar::display draws.
enum StatusRedraw { WHOLE_BAR, FIRST_CHANGED, SECOND_CHANGED };

// The status line: a wide first field for messages and a narrow second field
// for the pointer position. Texts are recorded by settext and drawn by
// display, which redraws only what changed. A text of any length is kept
// whole; one too wide for its field is not drawn.
class StatusBar : public Button {
 public:
  std::string message1;
  std::string message2;
  // Fields waiting to be redrawn: bit 1 the first, bit 2 the second.
  int change = 0;

  StatusBar(int l, int t, int r, int b);

  // Records `msg` for field `index` (a StatusField: FIRST_FIELD, any other
  // the second).
  void settext(const char* msg, int index);
  // Draws the part `opt` (a StatusRedraw): WHOLE_BAR, or the first or the
  // second field when it changed. Either of these clears every pending change.
  void display(int opt) override;

 private:
  int split() const;
  void drawfirst();
  void drawsecond();
};
