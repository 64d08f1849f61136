#include <algorithm>
#include <cstdio>

#include "canvas/canvas.h"
#include "canvas/colorcodes.h"
#include "device/mouse.h"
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
  std::snprintf(text, sizeof text, "%d,%d", tx - canvas.left, ty - canvas.top);
  const Point at = canvas.toscreen(tx, ty);
  showhelp(at.x, at.y, text);
}

void ellipsereadout(Canvas& canvas, int px, int py, int tx, int ty) {
  const EllipseShape e = ellipseshape(px, py, tx, ty);
  char text[READOUT_SIZE];
  std::snprintf(text, sizeof text, "Centre(%d,%d) Radius(%d,%d)", e.cx - canvas.left,
                e.cy - canvas.top, e.a, e.b);
  const Point at = canvas.toscreen(px, py);
  showhelp(at.x, at.y, text);
}

// The drag shared by the line, the rectangle and the ellipse. The pointer
// stays hidden throughout; the first readout comes with the first movement.
void drag(Canvas& canvas, int x, int y, int color, Figure figure, Readout readout) {
  canvas.intopicture(x, y);
  const int prevx = x;
  const int prevy = y;
  int tempx = x;
  int tempy = y;
  int b = 1;
  hidemouse();
  figure(canvas, prevx, prevy, tempx, tempy, INVERT);
  while (b != 0) {
    mouse_status(&x, &y, &b);
    canvas.intopicture(x, y);
    if (x == tempx && y == tempy) continue;
    figure(canvas, prevx, prevy, tempx, tempy, INVERT);
    tempx = x;
    tempy = y;
    figure(canvas, prevx, prevy, tempx, tempy, INVERT);
    readout(canvas, prevx, prevy, tempx, tempy);
  }
  figure(canvas, prevx, prevy, tempx, tempy, INVERT);
  figure(canvas, prevx, prevy, x, y, color);
  showmouse();
}

}  // namespace

void Canvas::drawline(int x, int y, int color) {
  drag(*this, x, y, color, linefigure, endpointreadout);
}

void Canvas::drawrectangle(int x, int y, int color) {
  drag(*this, x, y, color, rectanglefigure, endpointreadout);
}

void Canvas::drawellipse(int x, int y, int color) {
  drag(*this, x, y, color, ellipsefigure, ellipsereadout);
}

// The spiral's centre is the press point; movement changes its radius and
// twist instead of an end point. On release the final spiral is drawn over
// the last preview without erasing it: every pixel the preview inverted is
// then set to the colour all the same.
void Canvas::drawspiral(int x, int y, int color) {
  intopicture(x, y);
  const int prevx = x;
  const int prevy = y;
  int tempx = x;
  int tempy = y;
  int radius = START_RADIUS;
  float twist = START_TWIST;
  int b = 1;
  hidemouse();
  spiral(prevx, prevy, radius, twist, INVERT);
  while (b != 0) {
    mouse_status(&x, &y, &b);
    intopicture(x, y);
    if (x == tempx && y == tempy) continue;
    spiral(prevx, prevy, radius, twist, INVERT);
    if (x < tempx) twist += (tempx - x) * TWIST_PER_PIXEL;
    if (x > tempx && twist - (x - tempx) * TWIST_PER_PIXEL > TWIST_FLOOR) {
      twist -= (x - tempx) * TWIST_PER_PIXEL;
    }
    if (y < tempy) radius += tempy - y;
    if (y > tempy && radius - (y - tempy) > RADIUS_FLOOR) radius -= y - tempy;
    tempx = x;
    tempy = y;
    spiral(prevx, prevy, radius, twist, INVERT);
    char text[READOUT_SIZE];
    std::snprintf(text, sizeof text, "Centre(%d,%d) Radius(%d) Twist(%0.1f)", prevx - left,
                  prevy - top, radius, static_cast<double>(twist));
    const Point at = toscreen(prevx, prevy);
    showhelp(at.x, at.y, text);
  }
  spiral(prevx, prevy, radius, twist, color);
  showmouse();
}
