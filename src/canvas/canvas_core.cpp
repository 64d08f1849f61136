#include "bmp/bmp_format.h"
#include "canvas/canvas.h"
#include "canvas/colorcodes.h"
#include "platform/graphics.h"
#include "platform/pacing.h"
#include "platform/screen.h"
#include "store/buffer.h"

namespace {

// The selection repeated over the picture from its top-left corner. A
// selection without pixels (a swapped-in empty picture) has no pattern.
bool tiledpixel(Buffer* selection, uint32_t column, uint32_t row, int& value) {
  if (selection == nullptr || selection->width == 0 || selection->height == 0) return false;
  const uint32_t index = (row % selection->height) * selection->width + column % selection->width;
  value = selection->get(index);
  return true;
}

}  // namespace

Canvas::Canvas(int l, int t, int r, int b, int w, int h)
    : Button(l, t, r, b),
      buffer(new Buffer(static_cast<uint32_t>(w), static_cast<uint32_t>(h))),
      width(static_cast<uint32_t>(w)),
      height(static_cast<uint32_t>(h)) {}

Canvas::~Canvas() {
  delete buffer;
  delete selection;
}

// Paints the view: black, then each picture row from the scroll position as
// one positioned get and getnext for the rest, then the resize handle when
// the whole picture fits. The right border column and the bottom border row
// stay black. Rows go straight into the screen array, clipped to it.
void Canvas::display() {
  setfillstyle(1, 0);
  bar(left, top, right, bottom);
  Screen& s = screen();
  for (int y = top; y < bottom; y++) {
    const uint32_t row = static_cast<uint32_t>(y - top) + ybegin;
    if (row >= height) break;
    if (xbegin >= width) continue;
    const bool onscreen = y >= 0 && y < SCREEN_HEIGHT;
    int x = left;
    char pixel = buffer->get(row * width + xbegin);
    for (uint32_t k = xbegin;;) {
      if (onscreen && x >= 0 && x < SCREEN_WIDTH) s.pixels[y][x] = static_cast<uint8_t>(pixel & 15);
      k++;
      x++;
      if (x >= right || k >= width) break;
      pixel = buffer->getnext();
    }
    s.version++;
    drawtick(x - left);
  }
  if (width <= static_cast<uint32_t>(right - left + 1) &&
      height <= static_cast<uint32_t>(bottom - top + 1)) {
    putpixel(static_cast<int>(left + width), static_cast<int>(top + height), 14);
  }
}

int Canvas::iswithin(int x, int y) {
  const int sx = static_cast<int>(x * magnify);
  const int sy = static_cast<int>(y * magnify);
  return left <= sx && sx <= right && top <= sy && sy <= bottom &&
                 static_cast<uint32_t>(sx) + xbegin < static_cast<uint32_t>(left) + width &&
                 static_cast<uint32_t>(sy) + ybegin < static_cast<uint32_t>(top) + height
             ? 1
             : 0;
}

void Canvas::setpixel(int x, int y, int color) {
  const int sx = static_cast<int>(x * magnify);
  const int sy = static_cast<int>(y * magnify);
  const uint32_t column = static_cast<uint32_t>(sx) + xbegin;
  const uint32_t row = static_cast<uint32_t>(sy) + ybegin;
  int pattern = 0;
  if (ispattern(color)) {
    if (!tiledpixel(selection, column, row, pattern)) return;
    if (color == INVERSE_PATTERN) pattern = WHITE - pattern;
  }
  if (iswithin(left + sx, top + sy) == 1) {
    int value = color;
    if (color == INVERT) value = WHITE - getpixel(left + sx, top + sy);
    if (ispattern(color)) value = pattern;
    putpixel(left + sx, top + sy, value);
  }
  if (sx >= 0 && sy >= 0 && column < width && row < height) {
    const uint32_t index = row * width + column;
    int value = color;
    if (color == INVERT) value = WHITE - buffer->get(index);
    if (ispattern(color)) value = pattern;
    buffer->set(index, static_cast<char>(value));
  }
}

// A new white store of w x h takes over the overlap of the old picture, row
// by row with one get and getnext for the rest of each row.
void Canvas::reset(unsigned long w, unsigned long h) {
  const uint32_t neww = static_cast<uint32_t>(w);
  const uint32_t newh = static_cast<uint32_t>(h);
  Buffer* resized = new Buffer(neww, newh);
  for (uint32_t a = 0; a < newh && a < height; a++) {
    for (uint32_t b = 0; b < neww && b < width; b++) {
      const char pixel = b == 0 ? buffer->get(a * width) : buffer->getnext();
      resized->set(a * neww + b, pixel);
    }
  }
  delete buffer;
  buffer = resized;
  width = neww;
  height = newh;
}

int Canvas::getcol(int col) {
  return bmpcolor(col);
}
