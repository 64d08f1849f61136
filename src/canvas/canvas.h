#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "canvas/document.h"
#include "format/format.h"
#include "platform/graphics.h"
#include "safewrite/writefailure.h"
#include "widgets/button.h"

class Drag;
class History;
enum class Involution : uint32_t;

// A point of the screen, or the position of a picture pixel as the tools
// count it (see Canvas::topicture).
struct Point {
  int x;
  int y;
  bool operator==(const Point&) const = default;
};

// What loadbitmap found: no file to open, a picture read, a file that is no
// picture the reader takes (also a directory, a device or a pipe), and a
// picture with no room for its store.
enum LoadResult { LOAD_NOTFOUND, LOAD_DONE, LOAD_REFUSED, LOAD_NOROOM };

// The zoom from which a grid runs between the picture pixels' blocks.
constexpr int GRID_ZOOM = 8;
// The colour of the picture's resize handle.
constexpr int HANDLE_COLOR = 14;

// The view of the picture document: the picture and the selection, each a
// Buffer, the picture shown in the view rectangle from the scroll position.
class Canvas : public Button {
 public:
  // The picture, its name and colours; its store and size are read through
  // buffer(), width() and height().
  Document document;
  Buffer* buffer() const { return document.store(); }
  uint32_t width() const { return document.width(); }
  uint32_t height() const { return document.height(); }
  // The selection, none until one is made.
  std::unique_ptr<Buffer> selection;
  uint32_t xbegin = 0;
  uint32_t ybegin = 0;
  // The zoom level, from -8 to 5 (0, 1x, from construction on): at level
  // n >= 0 each picture pixel is shown as a block of 2^n screen pixels a
  // side, and below 0 each screen pixel stands for 2^-n x 2^-n picture
  // pixels (1/256x to 32x), showing the one at its position. Read through
  // zoom(), perpixel() and atone() by the view's mapping and drawing, and
  // set by the zoom keys and the wheel (src/app/viewzoom.cpp).
  int magnify = 0;
  // Set once the zoom has been changed: from then on the scroll bars run
  // over the picture as the view shows it, at 1x too, and the picture pans.
  bool fitbars = false;
  // Whether the grid between the blocks is shown at the zooms that have it.
  bool grid = true;
  // Whether the view shows the picture in its own colours: display() then
  // makes the screen pixels that show the picture the frame's view area, so
  // that the view beyond the picture keeps the VGA colours.
  bool ownview = false;
  // The history that the flips and the inversion of the colours run through,
  // so that a run ended in the middle of one is taken back (see
  // History::runexact); without one they run directly.
  History* guard = nullptr;
  // Called when a tool has scrolled the view itself (the text tool, zoomed,
  // follows the text), so that the scroll bars come along.
  std::function<void()> scrolled;
  // What the program keeps around every drag, its undo step: called before
  // the press is acted on and after the release (drag.cpp).
  std::function<void()> stepbegins;
  std::function<void()> stepends;

  // Told how far a load or a save has come (the application draws the
  // progress bar); may be empty.
  Progress progress;

  Canvas(int l, int t, int r, int b, int w, int h, Progress progress = {});
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Core (canvas_core.cpp).
  using Button::display;
  virtual void display();
  // One screen row of the view from a picture row; the pixels it covers.
  int showrow(int y, const uint8_t* pixels, bool gridrow, const uint8_t* below);
  int iswithin(int x, int y) override;
  void setpixel(int x, int y, int color);
  // False when the new store cannot be had: the picture keeps its size.
  bool reset(unsigned long w, unsigned long h);
  static int getcol(int col);

  // The view's one mapping between the screen and the picture. The tools and
  // the raster primitives give a picture pixel's position as the screen point
  // that would show it if each picture pixel were one screen pixel: position
  // (x, y) is the picture's column x - left + xbegin and row y - top + ybegin.
  // topicture is the position of the picture pixel shown at screen point
  // (x, y), the same scale going on beyond the view and the picture; toscreen
  // is the screen point at the top-left corner of the pixel's block.
  // At 1x both are the identity, kept inline for the loops that call them
  // for every pixel.
  // Below 1x toscreen is the screen point whose pixel shows the position's
  // neighbourhood, and only the positions that sampled() tells are shown.
  Point topicture(int x, int y) const { return atone() ? Point{x, y} : zoomedtopicture(x, y); }
  Point toscreen(int x, int y) const { return atone() ? Point{x, y} : zoomedtoscreen(x, y); }
  // Turns the screen point (x, y) into its picture position, in place.
  void intopicture(int& x, int& y) const {
    const Point p = topicture(x, y);
    x = p.x;
    y = p.y;
  }
  // The top-left corner of the block that shows the picture pixel at screen
  // point (x, y).
  Point blockat(int x, int y) const {
    const Point p = topicture(x, y);
    return toscreen(p.x, p.y);
  }
  // Screen pixels a side of a picture pixel's block (1 below 1x), and
  // picture pixels a side of those one screen pixel stands for (1 from 1x).
  int zoom() const { return magnify > 0 ? 1 << magnify : 1; }
  int perpixel() const { return magnify < 0 ? 1 << -magnify : 1; }
  bool atone() const { return magnify == 0; }
  // The whole picture pixels that `pixels` screen pixels of the view show.
  int pictureextent(int pixels) const {
    return magnify < 0 ? pixels * perpixel() : pixels / zoom();
  }
  // Whether the position (x, y) is the one a screen pixel shows: below 1x,
  // one in perpixel() along each side; every position from 1x.
  bool sampled(int x, int y) const {
    const int d = perpixel();
    return d == 1 || ((x - left) % d == 0 && (y - top) % d == 0);
  }
  // Whether the blocks' last column and row show the grid instead.
  bool gridshown() const { return grid && zoom() >= GRID_ZOOM; }
  // Shows `value` in the block whose top-left corner is the screen point
  // `at`, clipped to the view as iswithin is.
  void showpixel(Point at, int value) {
    if (zoom() > 1) {
      showblock(at, value);
    } else if (at.x <= right && at.y <= bottom) {
      putpixel(at.x, at.y, value);
    }
  }
  // Whether the view shows the picture pixel at position (x, y).
  bool shows(int x, int y) {
    const Point at = toscreen(x, y);
    return sampled(x, y) && iswithin(at.x, at.y) == 1;
  }
  // How a position reads out to the user: at 1x its offset in the view,
  // without the scroll position; at any other zoom the picture pixel's
  // column and row from the picture's corner.
  Point readout(int x, int y) const {
    if (atone()) return {x - left, y - top};
    return {static_cast<int>(column(x)), static_cast<int>(row(y))};
  }
  // The screen point of the resize handle, and the handle drawn there.
  Point handlepoint() const;
  void showhandle();
  // The picture column and row of a position, counted as the store counts.
  uint32_t column(int x) const { return static_cast<uint32_t>(x - left) + xbegin; }
  uint32_t row(int y) const { return static_cast<uint32_t>(y - top) + ybegin; }
  // The position of a picture pixel.
  Point position(uint32_t col, uint32_t r) const {
    return {left + static_cast<int>(col - xbegin), top + static_cast<int>(r - ybegin)};
  }

  // Picture files of any format (canvas_file.cpp), with the picture's own
  // colours (see Picture). A save gives 1 when the file was written, else 0
  // with the reason in `failure`.
  int savebitmap(const char* filename);
  int savebitmap(const char* filename, WriteFailure& failure);
  LoadResult loadbitmap(const char* filename);

  // Whole-picture operations (operations.cpp).
  void swap();
  void merge();
  bool stretch();
  bool shrink();
  void clear();
  void inverthoriz();
  void invertvert();
  void invertcolors();
  void showinfo();
  // Runs an operation that is its own inverse over the picture in place.
  void involve(Involution op);

  // Raster primitives (raster.cpp).
  void line(int x0, int y0, int x1, int y1, int value);
  void setcirclepoints(int xx, int y, int xcen, int ycen, int col);
  void ellipse(int xx, int yy, double a, double b, int col);
  void spiral(int xcen, int ycen, int max_radius, float twist_factor, int col);

  // Runs a drag from the press at screen point (x, y) until every button is
  // up (drag.cpp).
  void follow(Drag& drag, int x, int y);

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

  // The mapping at a zoom other than 1x and the blocks above it
  // (canvas_core.cpp).
  Point zoomedtopicture(int x, int y) const;
  Point zoomedtoscreen(int x, int y) const;
  void showblock(Point at, int color);
  int blockcolor(Point at);

  // Selection and resize (selection.cpp).
  // False when the selection cannot have its store: the old one stays.
  bool getselection(int x, int y, int cut);
  void putselection(int x, int y, int inverse);
  int isactivepoint(int a, int b);
  void showactive();
  bool activeresize();

  // Text tool (text_tool.cpp).
  void writetext(int x, int y, int color);
};
