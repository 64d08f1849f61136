#include <cmath>
#include <utility>

#include "canvas/canvas.h"

// The figures are plotted pixel by pixel through setpixel, which decides what
// lies in the view and in the picture. Coordinates come in as screen points
// and are turned into view offsets here; every conversion of a floating value
// to a pixel truncates toward zero.

void Canvas::line(int x0, int y0, int x1, int y1, int value) {
  x0 -= left;
  x1 -= left;
  y0 -= top;
  y1 -= top;
  if (x1 < x0 || (x1 == x0 && y1 < y0)) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  if (dx == 0) {
    for (int y = y0; y <= y1; y++) setpixel(x0, y, value);
    return;
  }
  const double m = dy / dx;
  if (std::fabs(m) <= 1) {
    double y = y0;
    for (int x = x0; x <= x1; x++) {
      setpixel(x, static_cast<int>(y), value);
      y += m;
    }
    return;
  }
  // Steep: walk the rows from the upper end point.
  if (y0 > y1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  double x = x0;
  for (int y = y0; y <= y1; y++) {
    setpixel(static_cast<int>(x), y, value);
    x += 1 / m;
  }
}

void Canvas::setcirclepoints(int xx, int y, int xcen, int ycen, int col) {
  setpixel(xcen + xx, ycen + y, col);
  setpixel(xcen + xx, ycen - y, col);
  setpixel(xcen - xx, ycen + y, col);
  setpixel(xcen - xx, ycen - y, col);
}

// The midpoint algorithm over one quadrant, mirrored into the other three.
void Canvas::ellipse(int xx, int yy, double a, double b, int col) {
  const int cx = xx - left;
  const int cy = yy - top;
  const double a2 = a * a;
  const double b2 = b * b;
  int x = 0;
  int y = static_cast<int>(b);

  double d1 = b2 - a2 * b + 0.25 * a2;
  for (;;) {
    setcirclepoints(x, y, cx, cy, col);
    if (a2 * (y - 0.5) <= b2 * (x + 1)) break;
    if (d1 < 0) {
      d1 += b2 * (2 * x + 3);
    } else {
      d1 += b2 * (2 * x + 3) + a2 * (2 - 2 * y);
      y--;
    }
    x++;
  }

  double d2 = b2 * (x + 0.5) * (x + 0.5) + a2 * (y - 1.0) * (y - 1.0) - a2 * b2;
  while (y > 0) {
    if (d2 < 0) {
      d2 += b2 * (2 * x + 2) + a2 * (3 - 2 * y);
      x++;
    } else {
      d2 += a2 * (3 - 2 * y);
    }
    y--;
    setcirclepoints(x, y, cx, cy, col);
  }
}

// Segments from the centre outward; the angle and the radius grow in single
// precision, each sum rounded to a float, while sine and cosine are taken in
// double precision.
void Canvas::spiral(int xcen, int ycen, int max_radius, float twist_factor, int col) {
  float theta = 0;
  const float theta_step = twist_factor * 3.14159f / static_cast<float>(max_radius);
  float radius = 0;
  const float rad_step = 0.1f;
  int last_x = xcen;
  int last_y = ycen;
  while (radius <= static_cast<float>(max_radius)) {
    const int x = static_cast<int>(radius * std::cos(static_cast<double>(theta)) + xcen);
    const int y = static_cast<int>(radius * std::sin(static_cast<double>(theta)) + ycen);
    line(last_x, last_y, x, y, col);
    last_x = x;
    last_y = y;
    theta = theta + theta_step;
    radius = radius + rad_step;
  }
}
