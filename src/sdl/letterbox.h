#pragma once

// Where the 640 x 480 screen is shown in a window's drawing area of w x h
// pixels: at the largest whole-number scale that fits, centred, the rest
// black; in an area smaller than the screen, scaled down to fit with its
// shape kept, the only case in which pixels are not crisp.
struct Letterbox {
  int x;
  int y;
  int w;
  int h;
  // Whether each screen pixel is a whole square of pixels.
  bool crisp;
};

Letterbox letterbox(int w, int h);

// The screen pixel shown at pixel (x, y) of the drawing area, the nearest
// one for a point on the black bars.
void toscreenpixel(const Letterbox& box, int x, int y, int& sx, int& sy);
