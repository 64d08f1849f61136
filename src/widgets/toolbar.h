#pragma once

class ImageButton;

// A grid of picture buttons, such as the sixteen drawing tools, with one of
// them "set". The bar does not own the array or the buttons.
class ToolBar {
 public:
  int x;
  int y;
  int num;
  int width;
  int height = 0;
  int bwidth;
  int bheight;
  ImageButton** buttarr;
  int set;

  // Places the `n` buttons in rows of `w` cells of `bw` x `bh` pixels below
  // the bar's top edge at (xx, yy); no button is set.
  ToolBar(ImageButton** arr, int xx, int yy, int n, int w, int bw, int bh);

  // The top edge and every button, the set one pressed.
  void display();
  // As display, but with a yellow top edge and the button under the pointer
  // highlighted unless it is the set one.
  void highlight(int xx, int yy);
  // The 1-based number of the button under the point, 0 for none.
  int iswithin(int xx, int yy);
  // Makes button `s` (0-based) the set one; -1 clears it, `num` or more is
  // ignored. Draws nothing.
  void setbutton(int s);
  int getset() const { return set; }
};
