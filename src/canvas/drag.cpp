#include "canvas/drag.h"

#include "device/mouse.h"

// The one loop of every drag. The press is already down when it starts: the
// caller saw it. Each poll that takes the drag to a new position (or, for a
// tool that acts on every poll, each poll) is one move; the poll that finds
// every button up still moves the drag to where it was released, and then
// the drag is released there. Keys typed meanwhile are not read: they wait
// for the caller. Around the whole drag the program keeps its undo step.
void Canvas::follow(Drag& drag, int x, int y) {
  if (stepbegins) stepbegins();
  const bool eachchange = drag.hiding == Drag::Hiding::EACHCHANGE;
  Point last = topicture(x, y);
  hidemouse();
  drag.press(last);
  drag.preview();
  if (eachchange) showmouse();
  int b = 1;
  while (b != 0) {
    mouse_status(&x, &y, &b);
    Point to = last;
    if (!drag.follows(*this, x, y, to)) to = last;
    if (to == last && !drag.everypoll) continue;
    if (eachchange) hidemouse();
    drag.preview();
    drag.move(last, to);
    drag.preview();
    if (eachchange) showmouse();
    last = to;
    drag.after();
  }
  if (eachchange) hidemouse();
  drag.release(last);
  showmouse();
  if (stepends) stepends();
}
