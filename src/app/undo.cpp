#include <functional>

#include "app/mainloop.h"
#include "app/mainscreen_layout.h"
#include "app/menus.h"
#include "device/mouse.h"
#include "platform/keyboard.h"
#include "store/buffer.h"

namespace {

// The status bar says what happened: the history's own message when steps
// had to be dropped for lack of room, else `text`.
void tell(MainScreen& s, const char* text) {
  const char* notice = s.history.notice();
  s.statusbar.settext(notice != nullptr ? notice : text, 0);
}

// Undoes or redoes a step and shows the picture as it is then. A picture of
// another size is shown from its top-left corner, with scroll bars made for
// it.
void travel(MainScreen& s, bool forward) {
  Canvas& c = s.canvas;
  const uint32_t w = c.width;
  const uint32_t h = c.height;
  hidemouse();
  const History::Outcome done =
      forward ? s.history.redo(c.buffer, c.selection) : s.history.undo(c.buffer, c.selection);
  if (!done.done) {
    showmouse();
    tell(s, forward ? "NOTHING TO REDO" : "NOTHING TO UNDO");
    return;
  }
  // A step kept as its operation is undone and redone by running it again.
  if (const MenuItem* item = menuitem(done.operation);
      item != nullptr && item->inverse != nullptr) {
    (c.*item->inverse)();
  }
  c.width = c.buffer->width;
  c.height = c.buffer->height;
  if (c.width != w || c.height != h) {
    c.xbegin = 0;
    c.ybegin = 0;
    s.scrollh = makescrollh(c);
    s.scrollv = makescrollv(c);
    showscrolled(s);
  } else {
    c.display();
  }
  showmouse();
  tell(s, forward ? "REDO" : "UNDO");
}

}  // namespace

void beginstep(MainScreen& s) {
  s.history.begin(s.canvas.buffer, s.canvas.selection);
}

void endstep(MainScreen& s) {
  closestep(s);
  tellnotice(s);
}

void closestep(MainScreen& s) {
  s.history.end(s.canvas.buffer, s.canvas.selection);
}

void tellnotice(MainScreen& s) {
  if (const char* notice = s.history.notice()) s.statusbar.settext(notice, 0);
}

void keepstep(MainScreen& s, const std::function<void()>& use) {
  beginstep(s);
  use();
  closestep(s);
}

// The characters, not the extended keys of the same codes (Alt+P is 25).
void undokeys(MainScreen& s, const LoopState& st) {
  if (st.typed == KEY_CTRL_Z) travel(s, false);
  if (st.typed == KEY_CTRL_Y) travel(s, true);
}
