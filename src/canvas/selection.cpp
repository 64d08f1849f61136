#include <algorithm>
#include <cstdint>

#include "canvas/canvas.h"
#include "canvas/colorcodes.h"
#include "device/mouse.h"
#include "platform/graphics.h"
#include "store/buffer.h"
#include "widgets/bevel.h"

// The select and paste tools, and the picture's resize handle: the yellow
// pixel just beyond the picture's bottom-right corner.

namespace {

constexpr int HANDLE_COLOR = 14;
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

}  // namespace

// The rectangle's far corner follows the pointer only to points that show a
// picture pixel, and the copy is read from the screen after the frame is
// gone, so it holds exactly the picture shown there.
void Canvas::getselection(int x, int y, int cut) {
  delete selection;
  selection = nullptr;
  const int prevx = x;
  const int prevy = y;
  int tempx = x;
  int tempy = y;
  int nextx = x;
  int nexty = y;
  int b = 1;
  hidemouse();
  selectionframe(*this, prevx, prevy, tempx, tempy);
  showmouse();
  while (b != 0) {
    mouse_status(&x, &y, &b);
    if (iswithin(x, y) == 1) {
      nextx = x;
      nexty = y;
    }
    if (nextx == tempx && nexty == tempy) continue;
    hidemouse();
    selectionframe(*this, prevx, prevy, tempx, tempy);
    tempx = nextx;
    tempy = nexty;
    selectionframe(*this, prevx, prevy, tempx, tempy);
    showmouse();
  }
  hidemouse();
  selectionframe(*this, prevx, prevy, tempx, tempy);

  const int minx = std::min(prevx, tempx);
  const int maxx = std::max(prevx, tempx);
  const int miny = std::min(prevy, tempy);
  const int maxy = std::max(prevy, tempy);
  selection = new Buffer(maxx - minx + 1, maxy - miny + 1);
  uint8_t* copy = selection->data();
  for (int i = miny; i <= maxy; i++) {
    for (int j = minx; j <= maxx; j++) {
      *copy++ = static_cast<uint8_t>(getpixel(j, i));
      if (cut == 1) setpixel(j - left, i - top, WHITE);
    }
  }
  showmouse();
}

// The paste is opaque and clipped by setpixel; the frame follows the pointer
// only while it is over the picture, and the selection itself stays as it is.
void Canvas::putselection(int x, int y, int inverse) {
  if (selection == nullptr) return;
  const int sw = selection->width;
  const int sh = selection->height;
  int prevx = x;
  int prevy = y;
  int b = 1;
  hidemouse();
  pasteframe(*this, prevx, prevy, sw, sh);
  showmouse();
  while (b != 0) {
    mouse_status(&x, &y, &b);
    if ((x == prevx && y == prevy) || iswithin(x, y) == 0) continue;
    hidemouse();
    pasteframe(*this, prevx, prevy, sw, sh);
    prevx = x;
    prevy = y;
    pasteframe(*this, prevx, prevy, sw, sh);
    showmouse();
  }
  hidemouse();
  pasteframe(*this, prevx, prevy, sw, sh);

  const uint8_t* block = selection->data();
  for (int r = 0; r < sh; r++) {
    for (int k = 0; k < sw; k++) {
      const int v = block[r * sw + k];
      setpixel(prevx - left + k, prevy - top + r, inverse == 1 ? WHITE - v : v);
    }
  }
  showmouse();
}

// The handle's place does not depend on the scroll position.
int Canvas::isactivepoint(int a, int b) {
  return static_cast<uint32_t>(a) == static_cast<uint32_t>(left) + width &&
                 static_cast<uint32_t>(b) == static_cast<uint32_t>(top) + height
             ? 1
             : 0;
}

// While the pointer rests on the handle with no button held, a yellow frame
// runs around the picture through the handle.
void Canvas::showactive() {
  int x = 0;
  int y = 0;
  int b = 0;
  mouse_status(&x, &y, &b);
  if (isactivepoint(x, y) == 0 || b != 0) return;
  const int frameright = static_cast<int>(left + width);
  const int framebottom = static_cast<int>(top + height);
  setcolor(HANDLE_COLOR);
  hidemouse();
  rectangle(left - 1, top - 1, frameright, framebottom);
  showmouse();
  while (isactivepoint(x, y) == 1 && b == 0) mouse_status(&x, &y, &b);
  setcolor(FRAME_OFF_COLOR);
  hidemouse();
  rectangle(left - 1, top - 1, frameright, framebottom);
  if (width <= static_cast<uint32_t>(right - left + 1) &&
      height <= static_cast<uint32_t>(bottom - top + 1)) {
    putpixel(frameright, framebottom, HANDLE_COLOR);
  }
  showmouse();
}

// Dragging the handle shows the new size as an inverted frame; on release the
// picture takes that size. The frame never goes left of or above the
// picture's first column and row, so the new size is at least 1 x 1.
void Canvas::activeresize() {
  int mx = 0;
  int my = 0;
  int b = 0;
  mouse_status(&mx, &my, &b);
  if (isactivepoint(mx, my) == 0 || b == 0) return;
  int prevx = mx;
  int prevy = my;
  hidemouse();
  inverserectangle(left - 1, top - 1, prevx, prevy);
  showmouse();
  while (b != 0) {
    mouse_status(&mx, &my, &b);
    if ((mx == prevx && my == prevy) || mx <= left || my <= top) continue;
    hidemouse();
    inverserectangle(left - 1, top - 1, prevx, prevy);
    prevx = mx;
    prevy = my;
    inverserectangle(left - 1, top - 1, prevx, prevy);
    showmouse();
  }
  hidemouse();
  inverserectangle(left - 1, top - 1, prevx, prevy);
  showmouse();
  reset(static_cast<unsigned long>(prevx - left), static_cast<unsigned long>(prevy - top));
}
