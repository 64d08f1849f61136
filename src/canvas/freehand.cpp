#include "canvas/canvas.h"
#include "canvas/colorcodes.h"
#include "device/mouse.h"
#include "platform/pacing.h"
#include "platform/random.h"

// The freehand tools paint while a button is held: each polls the mouse until
// every button is up and writes through setpixel, so the screen and the
// picture change together.

namespace {

// The brush is a 2 x 2 block whose bottom-right pixel is under the pointer:
// four parallel segments, shifted by these offsets, in this order.
constexpr int BRUSH_OFFSETS[4][2] = {{0, 0}, {-1, 0}, {0, -1}, {-1, -1}};

// The rubber's 5 x 5 block starts one pixel left of and above the pointer.
constexpr int RUBBER_SIZE = 5;
constexpr int RUBBER_COLOR = WHITE;

// The spray covers the 30 x 30 block whose top-left pixel is the pointer and
// sets each of its pixels with a chance of one in SPRAY_CHANCE per burst.
constexpr int SPRAY_SIZE = 30;
constexpr int SPRAY_CHANCE = 6;
constexpr int SPRAY_PAUSE_MS = 20;

void brushsegments(Canvas& canvas, int x0, int y0, int x1, int y1, int color) {
  for (const auto& offset : BRUSH_OFFSETS) {
    canvas.line(x0 + offset[0], y0 + offset[1], x1 + offset[0], y1 + offset[1], color);
  }
}

void rubberblock(Canvas& canvas, int x, int y) {
  for (int i = 0; i < RUBBER_SIZE; i++) {
    for (int j = 0; j < RUBBER_SIZE; j++) {
      canvas.setpixel(x - canvas.left + i - 1, y - canvas.top + j - 1, RUBBER_COLOR);
    }
  }
}

// Runs one stroke: `step` paints from the last picture position to the new
// one, first at the press position alone and then at every position the
// pointer moves to, until a poll finds every button up.
template <typename Step>
void stroke(const Canvas& canvas, int x, int y, Step step) {
  canvas.intopicture(x, y);
  int prevx = x;
  int prevy = y;
  hidemouse();
  step(prevx, prevy, x, y);
  showmouse();
  int b = 0;
  do {
    mouse_status(&x, &y, &b);
    canvas.intopicture(x, y);
    if (x == prevx && y == prevy) continue;
    hidemouse();
    step(prevx, prevy, x, y);
    showmouse();
    prevx = x;
    prevy = y;
  } while (b != 0);
}

}  // namespace

void Canvas::draw(int x, int y, int color) {
  stroke(*this, x, y, [&](int x0, int y0, int x1, int y1) { line(x0, y0, x1, y1, color); });
}

void Canvas::paint(int x, int y, int color) {
  stroke(*this, x, y,
         [&](int x0, int y0, int x1, int y1) { brushsegments(*this, x0, y0, x1, y1, color); });
}

// Unlike the pencil and the brush, the rubber does not join its positions: a
// fast movement leaves separate squares.
void Canvas::rub(int x, int y) {
  stroke(*this, x, y, [&](int, int, int x1, int y1) { rubberblock(*this, x1, y1); });
}

// Bursts go on while a button is held, moving or not; the burst after the
// poll that saw the release is still sprayed. Patterns pause half as long.
void Canvas::spray(int x, int y, int color) {
  if (ispattern(color) && selection == nullptr) return;
  int b = 1;
  while (b != 0) {
    mouse_status(&x, &y, &b);
    const Point p = topicture(x, y);
    hidemouse();
    for (int i = 0; i < SPRAY_SIZE; i++) {
      for (int j = 0; j < SPRAY_SIZE; j++) {
        if (random(SPRAY_CHANCE) == 0) setpixel(p.x - left + i, p.y - top + j, color);
      }
    }
    showmouse();
    delay(SPRAY_PAUSE_MS);
    if (color >= 0) delay(SPRAY_PAUSE_MS);
  }
}
