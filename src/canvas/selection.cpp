#include <algorithm>
#include <cstdint>
#include <memory>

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
// gone, so it holds exactly the picture shown there. The old selection is
// gone from the start of the drag, but kept aside until the new one has its
// store: without room for that, it comes back and nothing is cut.
bool Canvas::getselection(int x, int y, int cut) {
  std::unique_ptr<Buffer> old(selection);
  selection = nullptr;
  intopicture(x, y);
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
      const Point p = topicture(x, y);
      nextx = p.x;
      nexty = p.y;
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
  selection = Buffer::create(maxx - minx + 1, maxy - miny + 1);
  if (selection == nullptr) {
    selection = old.release();
    showmouse();
    return false;
  }
  uint8_t* copy = selection->writablerows(0, selection->height);
  for (int i = miny; i <= maxy; i++) {
    for (int j = minx; j <= maxx; j++) {
      const Point at = toscreen(j, i);
      *copy++ = static_cast<uint8_t>(getpixel(at.x, at.y));
      if (cut == 1) setpixel(j - left, i - top, WHITE);
    }
  }
  showmouse();
  return true;
}

// The paste is opaque and clipped by setpixel; the frame follows the pointer
// only while it is over the picture, and the selection itself stays as it is.
void Canvas::putselection(int x, int y, int inverse) {
  if (selection == nullptr) return;
  const int sw = selection->width;
  const int sh = selection->height;
  const Point start = topicture(x, y);
  int prevx = start.x;
  int prevy = start.y;
  int b = 1;
  hidemouse();
  pasteframe(*this, prevx, prevy, sw, sh);
  showmouse();
  while (b != 0) {
    mouse_status(&x, &y, &b);
    const Point p = topicture(x, y);
    if ((p.x == prevx && p.y == prevy) || iswithin(x, y) == 0) continue;
    hidemouse();
    pasteframe(*this, prevx, prevy, sw, sh);
    prevx = p.x;
    prevy = p.y;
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

int Canvas::isactivepoint(int a, int b) {
  const Point handle = handlepoint();
  return a == handle.x && b == handle.y ? 1 : 0;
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
  if (frameright <= right + 1 && framebottom <= bottom + 1) {
    putpixel(frameright, framebottom, HANDLE_COLOR);
  }
  showmouse();
}

// Dragging the handle shows the new size as an inverted frame; on release the
// picture takes that size. The frame never goes left of or above the
// picture's first column and row, so the new size is at least 1 x 1. The
// frame's corner goes to the corner of the picture pixel under the pointer.
// False when the picture cannot have its new store and keeps its size.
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
  while (b != 0) {
    mouse_status(&mx, &my, &b);
    const Point corner = blockat(mx, my);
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
