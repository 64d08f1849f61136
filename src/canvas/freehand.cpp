#include "canvas/canvas.h"
#include "canvas/colorcodes.h"
#include "canvas/drag.h"
#include "platform/pacing.h"
#include "platform/random.h"

// The freehand tools paint while a button is held, through the drag loop,
// and write through setpixel, so the screen and the picture change together.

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

// A stroke paints at the press position alone and then from the last
// position to each new one, with the pointer hidden around each step.
template <typename Step>
class Stroke : public Drag {
 public:
  explicit Stroke(Step step) : Drag(Hiding::EACHCHANGE, false), step_(step) {}
  void press(Point at) override { step_(at, at); }
  void move(Point from, Point to) override { step_(from, to); }

 private:
  Step step_;
};

template <typename Step>
void stroke(Canvas& canvas, int x, int y, Step step) {
  Stroke<Step> drag(step);
  canvas.follow(drag, x, y);
}

// Bursts go on while a button is held, moving or not; the burst after the
// poll that saw the release is still sprayed. Patterns pause half as long.
class Spray : public Drag {
 public:
  Spray(Canvas& canvas, int color)
      : Drag(Hiding::EACHCHANGE, true), canvas_(canvas), color_(color) {}
  void move(Point, Point to) override {
    for (int i = 0; i < SPRAY_SIZE; i++) {
      for (int j = 0; j < SPRAY_SIZE; j++) {
        if (random(SPRAY_CHANCE) == 0) {
          canvas_.setpixel(to.x - canvas_.left + i, to.y - canvas_.top + j, color_);
        }
      }
    }
  }
  void after() override {
    delay(SPRAY_PAUSE_MS);
    if (color_ >= 0) delay(SPRAY_PAUSE_MS);
  }

 private:
  Canvas& canvas_;
  const int color_;
};

}  // namespace

void Canvas::draw(int x, int y, int color) {
  stroke(*this, x, y, [&](Point from, Point to) { line(from.x, from.y, to.x, to.y, color); });
}

void Canvas::paint(int x, int y, int color) {
  stroke(*this, x, y,
         [&](Point from, Point to) { brushsegments(*this, from.x, from.y, to.x, to.y, color); });
}

// Unlike the pencil and the brush, the rubber does not join its positions: a
// fast movement leaves separate squares.
void Canvas::rub(int x, int y) {
  stroke(*this, x, y, [&](Point, Point to) { rubberblock(*this, to.x, to.y); });
}

void Canvas::spray(int x, int y, int color) {
  if (ispattern(color) && selection == nullptr) return;
  Spray drag(*this, color);
  follow(drag, x, y);
}
