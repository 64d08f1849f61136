#pragma once

#include <string>

#include "widgets/button.h"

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

  // Records `msg` for field `index` (0 the first, any other the second).
  void settext(const char* msg, int index);
  // 0 draws the whole bar; 1 the first field and 2 the second field when they
  // changed. Either of these clears every pending change.
  void display(int opt) override;

 private:
  int split() const;
  void drawfirst();
  void drawsecond();
};
