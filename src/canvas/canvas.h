#pragma once

#include <cstdint>

#include "widgets/button.h"

class Buffer;

// The picture document and its view: the main picture and the selection, each
// a Buffer, shown in the view rectangle from the scroll position.
class Canvas : public Button {
 public:
  Buffer* buffer;
  Buffer* selection = nullptr;
  uint32_t width;
  uint32_t height;
  uint32_t xbegin = 0;
  uint32_t ybegin = 0;
  double magnify = 1.0;

  Canvas(int l, int t, int r, int b, int w, int h);
  ~Canvas() override;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Core (canvas_core.cpp).
  using Button::display;
  virtual void display();
  int iswithin(int x, int y) override;
  void setpixel(int x, int y, int color);
  void reset(unsigned long w, unsigned long h);
  static int getcol(int col);

  // BMP files (canvas_bmp.cpp).
  int savebitmap(const char* filename);
  int loadbitmap(const char* filename);

  // Whole-picture operations (operations.cpp).
  void swap();
  void merge();
  void stretch();
  void shrink();
  void clear();
  void inverthoriz();
  void invertvert();
  void invertcolors();
  void showinfo();

  // Raster primitives (raster.cpp).
  void line(int x0, int y0, int x1, int y1, int value);
  void setcirclepoints(int xx, int y, int xcen, int ycen, int col);
  void ellipse(int xx, int yy, double a, double b, int col);
  void spiral(int xcen, int ycen, int max_radius, float twist_factor, int col);

  // Freehand tools (freehand.cpp).
  void draw(int x, int y, int color);
  void paint(int x, int y, int color);
  void rub(int x, int y);
  void spray(int x, int y, int color);

  // Rubber-band shapes (shapes.cpp).
  void drawline(int x, int y, int color);
  void drawrectangle(int x, int y, int color);
  void drawellipse(int x, int y, int color);
  void drawspiral(int x, int y, int color);

  // Fills (fill.cpp).
  void fill(unsigned long x, unsigned long y, int color);
  void patternfill(unsigned long x, unsigned long y, int color);

  // Selection and resize (selection.cpp).
  void getselection(int x, int y, int cut);
  void putselection(int x, int y, int inverse);
  int isactivepoint(int a, int b);
  void showactive();
  void activeresize();

  // Text tool (text_tool.cpp).
  void writetext(int x, int y, int color);
};
