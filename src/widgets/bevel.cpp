/*
 * Paints the pieces that controls are built from straight onto the screen. drawbutton lays the
 * face and then the edges; the palette, text and picture variants call it first and paint over its
 * interior, which runs from left + 1 to right - 1. The drawing colour and fill style stay as the
 * last step left them.
 */
#include "widgets/bevel.h"

#include "platform/graphics.h"

namespace {

constexpr int FACE = 7;
constexpr int LIGHT = 15;
constexpr int DARK = 8;
constexpr int FIELD = 15;
constexpr int SHADOW = 0;

// The outline colour that inversion gives: 16 - v in the device's four bits,
// so black and dark grey stay and the other colours swap in pairs.
void invertpixel(int x, int y) {
  // The mask matters for black, where 16 - 0 gives 16 and has to wrap to 0. Colour 7 becomes 9,
  // and 9 becomes 7 again.
  putpixel(x, y, (16 - getpixel(x, y)) & 15);
}

}  // namespace

void drawbutton(int left, int top, int right, int bottom, int pressed) {
  setfillstyle(1, FACE);
  bar(left + 1, top + 1, right - 1, bottom - 1);
  // LOOK_TITLE passes neither this test nor the next, so all four of its edges are dark.
  setcolor(pressed == LOOK_NORMAL || pressed == LOOK_HIGHLIGHTED ? LIGHT : DARK);
  line(left, top, left, bottom);
  line(left, top, right, top);
  setcolor(pressed == LOOK_PRESSED ? LIGHT : DARK);
  // Starting one pixel in leaves the bottom-left corner in the left edge's colour.
  line(left + 1, bottom, right, bottom);
  line(right, top, right, bottom);
}

void drawinputbox(int left, int top, int right, int bottom) {
  setfillstyle(1, FIELD);
  bar(left + 1, top + 1, right - 1, bottom - 1);
  setcolor(DARK);
  line(left, top, left, bottom);
  line(left, top, right, top);
  setcolor(LIGHT);
  line(left + 1, bottom, right, bottom);
  line(right, top, right, bottom);
}

void drawcolorbox(int x, int y) {
  drawbutton(x, y, x + 41, y + 161, LOOK_PRESSED);
  for (int r = 0; r < 8; ++r) {
    for (int n = 0; n < 2; ++n) {
      // Row 3, column 1 gets colour 7, at x + 21 to x + 40 and y + 61 to y + 80.
      setfillstyle(1, 2 * r + n);
      bar(x + 1 + 20 * n, y + 1 + 20 * r, x + 20 + 20 * n, y + 20 + 20 * r);
    }
  }
}

void drawtextbutton(const char* text, int left, int top, int right, int bottom, int pressed) {
  const int tw = textwidth(text);
  const int th = textheight(text);
  if (right < 0) right = left + tw + 2;
  if (bottom < 0) bottom = top + th + 2;
  if (right - left < tw || bottom - top < th) return;

  // Highlighted and title buttons take the raised bevel here; only their interior is refilled
  // below.
  drawbutton(left, top, right, bottom, pressed == LOOK_PRESSED ? LOOK_PRESSED : LOOK_NORMAL);
  if (pressed == LOOK_HIGHLIGHTED || pressed == LOOK_TITLE) {
    setfillstyle(1, pressed == LOOK_HIGHLIGHTED ? 2 : 1);
    bar(left + 1, top + 1, right - 1, bottom - 1);
  }
  // The halves are kept until the end so that odd sizes centre as drawn.
  const int x = static_cast<int>(left + (right - left) / 2.0 - tw / 2.0);
  const int y = static_cast<int>(top + (bottom - top) / 2.0 - th / 2.0);
  const int d = pressed == LOOK_HIGHLIGHTED ? 2 : pressed == LOOK_PRESSED ? 1 : -1;
  setcolor(SHADOW);
  // The shadow goes first so that the text covers it where they overlap.
  outtextxy(x + d, y + d, text);
  setcolor(pressed == LOOK_HIGHLIGHTED ? 14 : 15);
  outtextxy(x, y, text);
}

void drawimagebutton(const void* bitmap, int left, int top, int right, int bottom, int pressed) {
  drawbutton(left, top, right, bottom, pressed);
  putimage(left + 1, top + 1, bitmap, pressed == LOOK_HIGHLIGHTED ? NOT_PUT : COPY_PUT);
}

void inverserectangle(int left, int top, int right, int bottom) {
  // Both loops pass over the corners, which are inverted twice and so keep their colour.
  for (int x = left; x <= right; ++x) {
    invertpixel(x, top);
    invertpixel(x, bottom);
  }
  for (int y = top; y <= bottom; ++y) {
    invertpixel(left, y);
    invertpixel(right, y);
  }
}
