/*
 * Lays the buttons out once, in the constructor, and redraws them all on each display or
 * highlight. `set` counts from 0 but iswithin answers from 1, so its answer needs one subtracted
 * before it goes to setbutton.
 */
#include "widgets/toolbar.h"

#include "platform/graphics.h"
#include "widgets/imagebutton.h"

ToolBar::ToolBar(ImageButton** arr, int xx, int yy, int n, int w, int bw, int bh)
    : x(xx), y(yy), num(n), width(w), bwidth(bw), bheight(bh), buttarr(arr), set(-1) {
  for (int i = 0; i < num; ++i) {
    const int k = i / width;
    const int j = i % width;
    // Neighbours touch without overlapping: with `bwidth` 22, column 0 spans x + 1 to x + 22 and
    // column 1 starts at x + 23.
    buttarr[i]->reset(x + bwidth * j + 1, y + bheight * k + 3, x + bwidth * (j + 1),
                      y + bheight * (k + 1) + 2);
  }
}

void ToolBar::display() {
  setcolor(15);
  line(x, y, x + bwidth * width + 1, y);
  setcolor(8);
  line(x, y + 1, x + bwidth * width + 1, y + 1);
  for (int i = 0; i < num; ++i) buttarr[i]->display(i == set ? 1 : 0);
}

void ToolBar::highlight(int xx, int yy) {
  setcolor(14);
  line(x, y, x + bwidth * width + 1, y);
  line(x, y + 1, x + bwidth * width + 1, y + 1);
  for (int i = 0; i < num; ++i) {
    if (buttarr[i]->iswithin(xx, yy) != 0 && i != set) {
      buttarr[i]->highlight();
    } else {
      buttarr[i]->display(i == set ? 1 : 0);
    }
  }
}

int ToolBar::iswithin(int xx, int yy) {
  for (int i = 0; i < num; ++i) {
    if (buttarr[i]->iswithin(xx, yy) != 0) return i + 1;
  }
  return 0;
}

void ToolBar::setbutton(int s) {
  // Negative values pass; -1 matches no index, so no button is drawn pressed.
  if (s < num) set = s;
}
