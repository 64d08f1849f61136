#pragma once

#include "widgets/button.h"

// A button that shows a picture, such as a tool of the tool bar. The picture
// is a getimage save area that the button only points to: its owner loads and
// frees it, and the button's destructor leaves it alone.
class ImageButton : public Button {
 public:
  const void* bmp;

  ImageButton(const void* bm, int l, int t, int r, int b);

  // Places the button; the tool bar lays out its grid with it.
  void reset(int l, int t, int r, int b);

  void display(int pressed) override;
};
