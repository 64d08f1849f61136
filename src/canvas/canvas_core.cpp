#include <algorithm>
#include <climits>
#include <utility>

#include "bmp/bmp_format.h"
#include "canvas/canvas.h"
#include "canvas/colorcodes.h"
#include "platform/frame.h"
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

constexpr int LIGHT_GREY = 7;
constexpr int DARK_GREY = 8;
// The neighbour of a block beyond the picture's edge.
constexpr int NO_NEIGHBOUR = -1;

// A grid line between a pixel and its `neighbour` to the right or below
// shows in the inverse of the pixel's colour, which stands out on every one
// of the sixteen; where that is the neighbour's colour (a colour beside its
// inverse, as in a dither), in light grey, or black between the two greys.
uint8_t gridcolor(int pixel, int neighbour) {
  pixel &= WHITE;
  const int inverse = WHITE - pixel;
  if (inverse != neighbour) return static_cast<uint8_t>(inverse);
  return pixel == LIGHT_GREY || pixel == DARK_GREY ? 0 : LIGHT_GREY;
}

// Marks the grid of screen row `y` of the view, drawn from `left` to `end`
// (exclusive) with blocks of `m`: the whole row when it is a grid row, else
// the last column of each block, so that the grid stands out.
void markgrid(int y, int left, int end, int m, bool gridrow, bool lines) {
  if (gridrow) {
    setmarks(left, y, end - 1, y);
  } else if (lines) {
    setmarksevery(y, left + m - 1, end - 1, m);
  }
}

}  // namespace

Canvas::Canvas(int l, int t, int r, int b, int w, int h, Progress progress)
    : Button(l, t, r, b),
      document(static_cast<uint32_t>(w), static_cast<uint32_t>(h)),
      progress(std::move(progress)) {}

// Paints the view: black, then each picture row from the scroll position,
// each picture pixel as its block, then the resize handle when the whole
// picture fits. The right border column and the bottom border row stay
// black. Rows go straight into the screen array, clipped to it.
void Canvas::display() {
  clearmarks(left, top, right, bottom);
  setfillstyle(1, 0);
  bar(left, top, right, bottom);
  const uint8_t* bytes = buffer()->data();
  int shownright = left - 1;
  int shownbottom = top - 1;
  for (int y = top; y < bottom; y++) {
    const uint32_t r = row(topicture(left, y).y);
    if (r >= height()) break;
    if (xbegin >= width()) continue;
    const bool gridrow = gridshown() && (y - top) % zoom() == zoom() - 1;
    const uint8_t* pixels = bytes + static_cast<size_t>(r) * width();
    const int covered = showrow(y, pixels, gridrow, r + 1 < height() ? pixels + width() : nullptr);
    drawtick(covered);
    shownright = std::max(shownright, left + covered - 1);
    shownbottom = y;
  }
  if (ownview) setpicturearea(PictureArea::VIEW, left, top, shownright, shownbottom);
  showhandle();
}

// One yellow pixel, at the top-left corner of the handle's block zoomed in.
void Canvas::showhandle() {
  const Point handle = handlepoint();
  if (handle.x <= right + 1 && handle.y <= bottom + 1) {
    putpixel(handle.x, handle.y, HANDLE_COLOR);
    setmarks(handle.x, handle.y, handle.x, handle.y);
  }
}

// One screen row `y` of the view from the picture row `pixels`, all of it
// grid when `gridrow`, the grid there lying between `pixels` and the row
// `below` (none below the last); returns how many screen pixels it covers.
int Canvas::showrow(int y, const uint8_t* pixels, bool gridrow, const uint8_t* below) {
  Screen& s = screen();
  const int m = zoom();
  const uint32_t d = static_cast<uint32_t>(perpixel());
  const bool lines = gridshown();
  const bool onscreen = y >= 0 && y < SCREEN_HEIGHT;
  int x = left;
  for (uint64_t k = xbegin; k < width() && x < right; k += d) {
    const uint8_t pixel = pixels[k] & WHITE;
    uint8_t line = pixel;
    if (gridrow) {
      line = gridcolor(pixel, below != nullptr ? below[k] & WHITE : NO_NEIGHBOUR);
    } else if (lines) {
      line = gridcolor(pixel, k + 1 < width() ? pixels[k + 1] & WHITE : NO_NEIGHBOUR);
    }
    for (int i = 0; i < m && x < right; i++, x++) {
      const bool gridpixel = gridrow || (lines && i == m - 1);
      if (onscreen && x >= 0 && x < SCREEN_WIDTH) s.pixels[y][x] = gridpixel ? line : pixel;
    }
  }
  markgrid(y, left, x, m, gridrow, lines);
  s.version++;
  return x - left;
}

namespace {

// `offset` divided by `m`, rounded toward minus infinity.
long long floordiv(long long offset, long long m) {
  return offset >= 0 ? offset / m : -((-offset + m - 1) / m);
}

int clamped(long long value) {
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

// Zoomed in, a screen point shows the pixel whose block holds it; below 1x,
// the screen pixel at offset k from the view's corner shows the position at
// offset k x perpixel().
Point Canvas::zoomedtopicture(int x, int y) const {
  const int m = zoom();
  const int d = perpixel();
  const auto scaled = [m, d](int from, int at) {
    const long long offset = static_cast<long long>(at) - from;
    return clamped(from + (d > 1 ? offset * d : floordiv(offset, m)));
  };
  return {scaled(left, x), scaled(top, y)};
}

Point Canvas::zoomedtoscreen(int x, int y) const {
  const long long m = zoom();
  const long long d = perpixel();
  const auto scaled = [m, d](int from, int at) {
    const long long offset = static_cast<long long>(at) - from;
    return clamped(from + (d > 1 ? floordiv(offset, d) : offset * m));
  };
  return {scaled(left, x), scaled(top, y)};
}

// The handle lies just beyond the picture's bottom-right corner, wherever
// the view is scrolled to: below 1x, next to the last screen pixel that
// shows a picture pixel of the first row or column.
Point Canvas::handlepoint() const {
  const long long m = zoom();
  const long long d = perpixel();
  const auto corner = [m, d](int from, uint32_t size) {
    return clamped(from + (static_cast<long long>(size) + d - 1) / d * m);
  };
  return {corner(left, width()), corner(top, height())};
}

// The colour the screen shows for the block at `at`, if it shows a picture
// pixel.
int Canvas::blockcolor(Point at) {
  return iswithin(at.x, at.y) == 1 ? getpixel(at.x, at.y) : NO_NEIGHBOUR;
}

// The block is clipped to the view, borders included, as iswithin is. Its
// grid lies between it and the blocks to the right and below as the screen
// shows them, and the grid of the blocks to the left and above, which lies
// between them and this one, is drawn anew.
void Canvas::showblock(Point at, int color) {
  const int m = zoom();
  const bool lines = gridshown();
  const uint8_t across = lines ? gridcolor(color, blockcolor({at.x + m, at.y})) : 0;
  const uint8_t down = lines ? gridcolor(color, blockcolor({at.x, at.y + m})) : 0;
  for (int i = 0; i < m && at.y + i <= bottom; i++) {
    for (int j = 0; j < m && at.x + j <= right; j++) {
      const bool gridpixel = lines && (i == m - 1 || j == m - 1);
      putpixel(at.x + j, at.y + i, !gridpixel ? color : i == m - 1 ? down : across);
    }
  }
  if (!lines) return;
  const int lastx = std::min<int>(at.x + m - 1, right);
  const int lasty = std::min<int>(at.y + m - 1, bottom);
  setmarks(at.x + m - 1, at.y, at.x + m - 1, lasty);
  setmarks(at.x, at.y + m - 1, lastx, at.y + m - 1);
  if (const int before = blockcolor({at.x - m, at.y}); before != NO_NEIGHBOUR) {
    const uint8_t line = gridcolor(before, color);
    for (int i = 0; i < m - 1 && at.y + i <= bottom; i++) putpixel(at.x - 1, at.y + i, line);
    setmarks(at.x - 1, at.y, at.x - 1, std::min<int>(at.y + m - 2, bottom));
  }
  if (const int above = blockcolor({at.x, at.y - m}); above != NO_NEIGHBOUR) {
    const uint8_t line = gridcolor(above, color);
    for (int j = 0; j < m && at.x + j <= right; j++) putpixel(at.x + j, at.y - 1, line);
    setmarks(at.x, at.y - 1, lastx, at.y - 1);
  }
}

int Canvas::iswithin(int x, int y) {
  const Point p = topicture(x, y);
  return left <= x && x <= right && top <= y && y <= bottom &&
                 static_cast<uint32_t>(p.x) + xbegin < static_cast<uint32_t>(left) + width() &&
                 static_cast<uint32_t>(p.y) + ybegin < static_cast<uint32_t>(top) + height()
             ? 1
             : 0;
}

void Canvas::setpixel(int x, int y, int color) {
  const uint32_t column = this->column(left + x);
  const uint32_t row = this->row(top + y);
  int pattern = 0;
  if (ispattern(color)) {
    if (!tiledpixel(selection.get(), column, row, pattern)) return;
    if (color == INVERSE_PATTERN) pattern = WHITE - pattern;
  }
  const Point at = toscreen(left + x, top + y);
  if (sampled(left + x, top + y) && iswithin(at.x, at.y) == 1) {
    int value = color;
    if (color == INVERT) value = WHITE - getpixel(at.x, at.y);
    if (ispattern(color)) value = pattern;
    showpixel(at, value);
    // An inversion stands out whatever the picture's colours; the block's
    // grid, which showblock marks, is left as it is.
    if (color == INVERT) {
      const int inner = zoom() - (gridshown() ? 2 : 1);
      togglemarks(at.x, at.y, std::min<int>(at.x + inner, right),
                  std::min<int>(at.y + inner, bottom));
    }
  }
  if (x >= 0 && y >= 0 && column < width() && row < height()) {
    const uint32_t index = row * width() + column;
    int value = color;
    if (color == INVERT) value = WHITE - buffer()->get(index);
    if (ispattern(color)) value = pattern;
    buffer()->set(index, static_cast<char>(value));
  }
}

// A new white store of w x h takes over the overlap of the old picture, row
// by row with one get and getnext for the rest of each row.
bool Canvas::reset(unsigned long w, unsigned long h) {
  const uint32_t neww = static_cast<uint32_t>(w);
  const uint32_t newh = static_cast<uint32_t>(h);
  std::unique_ptr<Buffer> resized = Buffer::create(neww, newh);
  if (resized == nullptr) return false;
  Buffer* old = buffer();
  const uint32_t width = this->width();
  const uint32_t height = this->height();
  for (uint32_t a = 0; a < newh && a < height; a++) {
    for (uint32_t b = 0; b < neww && b < width; b++) {
      const char pixel = b == 0 ? old->get(a * width) : old->getnext();
      resized->set(a * neww + b, pixel);
    }
  }
  document.replace(std::move(resized));
  return true;
}

int Canvas::getcol(int col) {
  return bmpcolor(col);
}
