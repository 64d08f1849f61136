/*
 * Shows the palette with the two current colours and reads a choice back from the screen itself.
 * display paints the whole control and ends up in showcolor for the digits; setcolor1 and
 * setcolor2 only store a number, so showcolor has to follow before the change is visible.
 */
#include "widgets/colorbox.h"

#include "platform/frame.h"
#include "platform/graphics.h"
#include "widgets/bevel.h"

// The grid takes top to top + 161 and the panel top + 162 to top + 183.
ColorBox::ColorBox(int l, int t, int c1, int c2)
    : Button(l, t, l + 41, t + 183), col1(c1), col2(c2) {}

void ColorBox::display() {
  drawcolorbox(left, top);
  setpicturearea(PictureArea::COLOR_CELLS, left + 1, top + 1, left + 40, top + 160);
  drawbutton(left, bottom - 21, right, bottom, LOOK_PRESSED);
  showcolor();
  setcolor(0);
  outtextxy(left + 1, bottom - 10, "Pixra");
  setcolor(7);
  rectangle(left - 1, top - 1, right + 1, bottom + 1);
}

void ColorBox::highlight() {
  setcolor(14);
  rectangle(left - 1, top - 1, right + 1, bottom + 1);
  outtextxy(left + 1, bottom - 10, "Pixra");
}

int ColorBox::iswithin(int x, int y) {
  // Adding 1 keeps black, colour 0, apart from a miss.
  if (left < x && x < right && top < y && y < bottom - 22) return getpixel(x, y) + 1;
  return 0;
}

// Each digit's box shows the picture's colour of its index.
void ColorBox::showcolor() {
  setcolor(col1);
  outtextxy(left + 7, bottom - 19, "1");
  setcolor(col2);
  outtextxy(left + 27, bottom - 19, "2");
  const int w = textwidth("1");
  const int h = textheight("1");
  // The area is exactly w by h pixels from the digit's origin; colour 4 gives the mask 16.
  setpicturearea(PictureArea::COLOR1, left + 7, bottom - 19, left + 6 + w, bottom - 20 + h,
                 static_cast<uint16_t>(1u << (col1 & 15)));
  setpicturearea(PictureArea::COLOR2, left + 27, bottom - 19, left + 26 + w, bottom - 20 + h,
                 static_cast<uint16_t>(1u << (col2 & 15)));
}
