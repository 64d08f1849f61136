#include "mouse.h"

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/pacing.h"
#include "platform/pointer.h"

// The driver's services over the platform's input queue and pointer. The
// reset answers FFFFh, as the DOS driver does when it finds a mouse.
constexpr int MOUSE_FOUND = -1;

int initmouse() {
  Pointer& p = pointer();
  p.present = backend().hasmouse();
  p.hidecount = -1;
  ++p.version;
  if (!p.present) return 0;
  setmouse(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2);
  return MOUSE_FOUND;
}

void showmouse() {
  Pointer& p = pointer();
  if (p.hidecount == 0) return;
  ++p.hidecount;
  ++p.version;
}

void hidemouse() {
  Pointer& p = pointer();
  --p.hidecount;
  ++p.version;
}

void mouse_status(int* x, int* y, int* b) {
  pollinput(false);
  if (!takemouse(*x, *y, *b)) currentmouse(*x, *y, *b);
}

bool mouse_moves(int* x, int* y, int* b) {
  pollinput(false);
  return takemoves(*x, *y, *b);
}

int revealmouse() {
  const int hidden = -pointer().hidecount;
  for (int i = 0; i < hidden; ++i) showmouse();
  return hidden;
}

void dropclicks() {
  dropmouse();
}

void changecursor(const uint16_t* shape, int x, int y) {
  Pointer& p = pointer();
  p.shape = shape;
  p.hotx = x;
  p.hoty = y;
  ++p.version;
}
