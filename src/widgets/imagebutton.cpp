/*
 * Draws a picture button by passing its rectangle, state and borrowed picture on to
 * drawimagebutton.
 */
#include "widgets/imagebutton.h"

#include "widgets/bevel.h"

ImageButton::ImageButton(const void* bm, int l, int t, int r, int b)
    : Button(l, t, r, b), bmp(bm) {}

void ImageButton::reset(int l, int t, int r, int b) {
  Button::move(l, t, r, b);
}

void ImageButton::display(int pressed) {
  drawimagebutton(bmp, left, top, right, bottom, pressed);
}
