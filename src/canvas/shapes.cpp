#include <algorithm>
#include <cstdio>

#include "canvas/canvas.h"
#include "canvas/colorcodes.h"
#include "canvas/drag.h"
#include "dialogs/helpbox.h"

// The rubber-band tools work in picture positions (Canvas::topicture): while
// the button is held the shape is previewed with the invert colour, which a
// second identical drawing erases exactly, and a readout of its coordinates
// follows every movement. Releasing the button commits the shape in the real
// colour.

namespace {

// The spiral starts at this size and the pointer's movement changes it: one
// pixel of radius per pixel up or down, a tenth of twist per pixel left or
// right. A step that would bring the radius to RADIUS_FLOOR or below, or the
// twist to TWIST_FLOOR or below, is ignored: the radius never drops below 2.
constexpr int START_RADIUS = 100;
constexpr float START_TWIST = 1.5f;
constexpr int RADIUS_FLOOR = 1;
constexpr double TWIST_PER_PIXEL = 0.1;
constexpr double TWIST_FLOOR = 0.1;

constexpr int READOUT_SIZE = 128;

// A shape from the press point P = (px, py) to the end point T = (tx, ty).
using Figure = void (*)(Canvas& canvas, int px, int py, int tx, int ty, int color);
// Shows the readout of that shape with showhelp, which waits for the mouse.
using Readout = void (*)(Canvas& canvas, int px, int py, int tx, int ty);

void linefigure(Canvas& canvas, int px, int py, int tx, int ty, int color) {
  canvas.line(px, py, tx, ty, color);
}

void rectanglefigure(Canvas& canvas, int px, int py, int tx, int ty, int color) {
  canvas.line(px, py, tx, py, color);
  canvas.line(px, py, px, ty, color);
  canvas.line(tx, ty, tx, py, color);
  canvas.line(px, ty, tx, ty, color);
}

// The ellipse inscribed in the rectangle with corners P and T; an even width
// or height rounds the centre toward the left or the top.
struct EllipseShape {
  int cx;
  int cy;
  int a;
  int b;
};

EllipseShape ellipseshape(int px, int py, int tx, int ty) {
  const int cx = (px + tx) / 2;
  const int cy = (py + ty) / 2;
  return {cx, cy, std::max(px, tx) - cx, std::max(py, ty) - cy};
}

void ellipsefigure(Canvas& canvas, int px, int py, int tx, int ty, int color) {
  const EllipseShape e = ellipseshape(px, py, tx, ty);
  canvas.ellipse(e.cx, e.cy, e.a, e.b, color);
}

void endpointreadout(Canvas& canvas, int, int, int tx, int ty) {
  char text[READOUT_SIZE];
  const Point end = canvas.readout(tx, ty);
  std::snprintf(text, sizeof text, "%d,%d", end.x, end.y);
  const Point at = canvas.toscreen(tx, ty);
  showhelp(at.x, at.y, text);
}

void ellipsereadout(Canvas& canvas, int px, int py, int tx, int ty) {
  const EllipseShape e = ellipseshape(px, py, tx, ty);
  char text[READOUT_SIZE];
  const Point centre = canvas.readout(e.cx, e.cy);
  std::snprintf(text, sizeof text, "Centre(%d,%d) Radius(%d,%d)", centre.x, centre.y, e.a, e.b);
  const Point at = canvas.toscreen(px, py);
  showhelp(at.x, at.y, text);
}

// The line, the rectangle and the ellipse: a figure from the press point P to
// the end point T, which follows the pointer. The pointer stays hidden
// throughout; the first readout comes with the first movement. On release
// the preview goes and the figure is drawn for the last position.
class Band : public Drag {
 public:
  Band(Canvas& canvas, int color, Figure figure, Readout readout)
      : Drag(Hiding::THROUGHOUT, false),
        canvas_(canvas),
        color_(color),
        figure_(figure),
        readout_(readout) {}
  void press(Point at) override { p_ = t_ = at; }
  void preview() override { figure_(canvas_, p_.x, p_.y, t_.x, t_.y, INVERT); }
  void move(Point, Point to) override { t_ = to; }
  void after() override { readout_(canvas_, p_.x, p_.y, t_.x, t_.y); }
  void release(Point at) override {
    preview();
    figure_(canvas_, p_.x, p_.y, at.x, at.y, color_);
  }

 private:
  Canvas& canvas_;
  const int color_;
  const Figure figure_;
  const Readout readout_;
  Point p_{};
  Point t_{};
};

// The spiral's centre is the press point; movement changes its radius and
// twist instead of an end point. On release the final spiral is drawn over
// the last preview without erasing it: every pixel the preview inverted is
// then set to the colour all the same.
class Spiral : public Drag {
 public:
  Spiral(Canvas& canvas, int color)
      : Drag(Hiding::THROUGHOUT, false), canvas_(canvas), color_(color) {}
  void press(Point at) override { centre_ = at; }
  void preview() override { canvas_.spiral(centre_.x, centre_.y, radius_, twist_, INVERT); }
  void move(Point from, Point to) override {
    if (to.x < from.x) twist_ += (from.x - to.x) * TWIST_PER_PIXEL;
    if (to.x > from.x && twist_ - (to.x - from.x) * TWIST_PER_PIXEL > TWIST_FLOOR) {
      twist_ -= (to.x - from.x) * TWIST_PER_PIXEL;
    }
    if (to.y < from.y) radius_ += from.y - to.y;
    if (to.y > from.y && radius_ - (to.y - from.y) > RADIUS_FLOOR) radius_ -= to.y - from.y;
  }
  void after() override {
    char text[READOUT_SIZE];
    const Point centre = canvas_.readout(centre_.x, centre_.y);
    std::snprintf(text, sizeof text, "Centre(%d,%d) Radius(%d) Twist(%0.1f)", centre.x, centre.y,
                  radius_, static_cast<double>(twist_));
    const Point at = canvas_.toscreen(centre_.x, centre_.y);
    showhelp(at.x, at.y, text);
  }
  void release(Point) override { canvas_.spiral(centre_.x, centre_.y, radius_, twist_, color_); }

 private:
  Canvas& canvas_;
  const int color_;
  Point centre_{};
  int radius_ = START_RADIUS;
  float twist_ = START_TWIST;
};

void band(Canvas& canvas, int x, int y, int color, Figure figure, Readout readout) {
  Band drag(canvas, color, figure, readout);
  canvas.follow(drag, x, y);
}

}  // namespace

void Canvas::drawline(int x, int y, int color) {
  band(*this, x, y, color, linefigure, endpointreadout);
}

void Canvas::drawrectangle(int x, int y, int color) {
  band(*this, x, y, color, rectanglefigure, endpointreadout);
}

void Canvas::drawellipse(int x, int y, int color) {
  band(*this, x, y, color, ellipsefigure, ellipsereadout);
}

void Canvas::drawspiral(int x, int y, int color) {
  Spiral drag(*this, color);
  follow(drag, x, y);
}
