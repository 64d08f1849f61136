#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "canvas/canvas.h"
#include "canvas/colorcodes.h"
#include "canvas/drag.h"
#include "device/mouse.h"
#include "platform/graphics.h"
#include "store/buffer.h"
#include "widgets/bevel.h"

// The select and paste tools, and the picture's resize handle: the yellow
// pixel just beyond the picture's bottom-right corner, which zoomed in can be
// taken anywhere on its block.

namespace {

constexpr int FRAME_OFF_COLOR = 0;

// The select tool's frame: the rectangle with corners P and T, inverted.
void selectionframe(Canvas& canvas, int px, int py, int tx, int ty) {
  canvas.line(px, py, tx, py, INVERT);
  canvas.line(px, py, px, ty, INVERT);
  canvas.line(tx, ty, tx, py, INVERT);
  canvas.line(px, ty, tx, ty, INVERT);
}

// The paste tool's frame around the sw x sh block whose top-left pixel is Q;
// its right and bottom sides lie one pixel outside the block.
void pasteframe(Canvas& canvas, int qx, int qy, int sw, int sh) {
  canvas.line(qx, qy, qx + sw, qy, INVERT);
  canvas.line(qx, qy, qx, qy + sh, INVERT);
  canvas.line(qx + sw, qy + sh, qx + sw, qy, INVERT);
  canvas.line(qx, qy + sh, qx + sw, qy + sh, INVERT);
}

// Only points that show a picture pixel move the frames of the select and
// paste tools.
bool overpicture(Canvas& canvas, int x, int y, Point& to) {
  if (canvas.iswithin(x, y) == 0) return false;
  to = canvas.topicture(x, y);
  return true;
}

// The rectangle's far corner follows the pointer only to points that show a
// picture pixel, and the copy is read from the screen after the frame is
// gone, so it holds exactly the picture shown there. The old selection is
// gone from the start of the drag, but kept aside until the new one has its
// store: without room for that, it comes back and nothing is cut.
class Select : public Drag {
 public:
  Select(Canvas& canvas, int cut) : Drag(Hiding::EACHCHANGE, false), canvas_(canvas), cut_(cut) {}
  bool follows(Canvas& canvas, int x, int y, Point& to) override {
    return overpicture(canvas, x, y, to);
  }
  void press(Point at) override {
    old_ = std::move(canvas_.selection);
    p_ = t_ = at;
  }
  void preview() override { selectionframe(canvas_, p_.x, p_.y, t_.x, t_.y); }
  void move(Point, Point to) override { t_ = to; }
  void release(Point) override {
    preview();
    const int minx = std::min(p_.x, t_.x);
    const int maxx = std::max(p_.x, t_.x);
    const int miny = std::min(p_.y, t_.y);
    const int maxy = std::max(p_.y, t_.y);
    canvas_.selection = Buffer::create(maxx - minx + 1, maxy - miny + 1);
    if (canvas_.selection == nullptr) {
      canvas_.selection = std::move(old_);
      return;
    }
    old_.reset();
    copied_ = true;
    uint8_t* copy = canvas_.selection->writablerows(0, canvas_.selection->height);
    for (int i = miny; i <= maxy; i++) {
      for (int j = minx; j <= maxx; j++) {
        const Point at = canvas_.toscreen(j, i);
        *copy++ = static_cast<uint8_t>(getpixel(at.x, at.y));
        if (cut_ == 1) canvas_.setpixel(j - canvas_.left, i - canvas_.top, WHITE);
      }
    }
  }
  bool copied() const { return copied_; }

 private:
  Canvas& canvas_;
  const int cut_;
  std::unique_ptr<Buffer> old_;
  Point p_{};
  Point t_{};
  bool copied_ = false;
};

// The paste is opaque and clipped by setpixel; the frame follows the pointer
// only while it is over the picture, and the selection itself stays as it is.
class Paste : public Drag {
 public:
  Paste(Canvas& canvas, int inverse)
      : Drag(Hiding::EACHCHANGE, false),
        canvas_(canvas),
        inverse_(inverse),
        sw_(canvas.selection->width),
        sh_(canvas.selection->height) {}
  bool follows(Canvas& canvas, int x, int y, Point& to) override {
    return overpicture(canvas, x, y, to);
  }
  void press(Point at) override { q_ = at; }
  void preview() override { pasteframe(canvas_, q_.x, q_.y, sw_, sh_); }
  void move(Point, Point to) override { q_ = to; }
  void release(Point) override {
    preview();
    const uint8_t* block = canvas_.selection->data();
    for (int r = 0; r < sh_; r++) {
      for (int k = 0; k < sw_; k++) {
        const int v = block[r * sw_ + k];
        canvas_.setpixel(q_.x - canvas_.left + k, q_.y - canvas_.top + r,
                         inverse_ == 1 ? WHITE - v : v);
      }
    }
  }

 private:
  Canvas& canvas_;
  const int inverse_;
  const int sw_;
  const int sh_;
  Point q_{};
};

}  // namespace

bool Canvas::getselection(int x, int y, int cut) {
  Select drag(*this, cut);
  follow(drag, x, y);
  return drag.copied();
}

void Canvas::putselection(int x, int y, int inverse) {
  if (selection == nullptr) return;
  Paste drag(*this, inverse);
  follow(drag, x, y);
}

// Zoomed in, the handle is taken anywhere on the block of the position
// beyond the picture's corner.
int Canvas::isactivepoint(int a, int b) {
  const Point handle = handlepoint();
  const int m = zoom();
  return a >= handle.x && a - handle.x < m && b >= handle.y && b - handle.y < m ? 1 : 0;
}

// While the pointer rests on the handle with no button held, a yellow frame
// runs around the picture through the handle.
void Canvas::showactive() {
  int x = 0;
  int y = 0;
  int b = 0;
  mouse_status(&x, &y, &b);
  if (isactivepoint(x, y) == 0 || b != 0) return;
  const Point handle = handlepoint();
  const int frameright = handle.x;
  const int framebottom = handle.y;
  setcolor(HANDLE_COLOR);
  hidemouse();
  rectangle(left - 1, top - 1, frameright, framebottom);
  showmouse();
  while (isactivepoint(x, y) == 1 && b == 0) mouse_status(&x, &y, &b);
  setcolor(FRAME_OFF_COLOR);
  hidemouse();
  rectangle(left - 1, top - 1, frameright, framebottom);
  showhandle();
  showmouse();
}

// Dragging the handle shows the new size as an inverted frame; on release the
// picture takes that size. The frame never goes left of or above the
// picture's first column and row, so the new size is at least 1 x 1, nor
// beyond the largest side a store holds, which the view reaches below 1x.
// The frame's corner goes to the corner of the picture pixel under the
// pointer. False when the picture cannot have its new store and keeps its
// size.
bool Canvas::activeresize() {
  int mx = 0;
  int my = 0;
  int b = 0;
  mouse_status(&mx, &my, &b);
  if (isactivepoint(mx, my) == 0 || b == 0) return true;
  int prevx = mx;
  int prevy = my;
  hidemouse();
  inverserectangle(left - 1, top - 1, prevx, prevy);
  showmouse();
  const Point largest =
      toscreen(left + static_cast<int>(BUFFER_MAX_SIDE), top + static_cast<int>(BUFFER_MAX_SIDE));
  while (b != 0) {
    mouse_status(&mx, &my, &b);
    Point corner = blockat(mx, my);
    corner = {std::min(corner.x, largest.x), std::min(corner.y, largest.y)};
    if ((corner.x == prevx && corner.y == prevy) || corner.x <= left || corner.y <= top) continue;
    hidemouse();
    inverserectangle(left - 1, top - 1, prevx, prevy);
    prevx = corner.x;
    prevy = corner.y;
    inverserectangle(left - 1, top - 1, prevx, prevy);
    showmouse();
  }
  hidemouse();
  inverserectangle(left - 1, top - 1, prevx, prevy);
  showmouse();
  const Point size = topicture(prevx, prevy);
  return reset(static_cast<unsigned long>(size.x - left), static_cast<unsigned long>(size.y - top));
}
