#include <cstdio>

#include "app/mainloop.h"
#include "app/mainscreen_layout.h"
#include "app/reports.h"
#include "app/texts.h"
#include "device/mouse.h"
#include "platform/graphics.h"

namespace {

// Room for the read-out of any picture pixel: two numbers below 2^32.
constexpr int POSITION_SIZE = 24;

// The three digits of 0..999.
void putdigits(char* at, int n) {
  at[0] = static_cast<char>('0' + n / 100 % 10);
  at[1] = static_cast<char>('0' + n / 10 % 10);
  at[2] = static_cast<char>('0' + n % 10);
}

}  // namespace

void pickcolor(MainScreen& s, int x, int y, int mb) {
  hidemouse();
  if (mb == 1) s.colorbox.setcolor1(getpixel(x, y));
  if (mb == 2) s.colorbox.setcolor2(getpixel(x, y));
  s.colorbox.showcolor();
  showmouse();
}

void choosetool(LoopState& st, int tool) {
  const ToolInfo& info = toolinfo(tool);
  st.CanvasPtr = info.shape;
  st.CanvasX = info.hotx;
  st.CanvasY = info.hoty;
}

// The tools hide and show the pointer themselves; "PAUSED" stays in the
// status bar while one runs. Each use is an undo step: a drag keeps its own,
// the others are kept by their rows of the tool table.
void pressinside(MainScreen& s, LoopState& st) {
  const int col = st.mb == 1 ? s.colorbox.getcolor1() : s.colorbox.getcolor2();
  s.statusbar.settext(PAUSED_STATUS, FIRST_FIELD);
  s.statusbar.display(WHOLE_BAR);
  const int tool = s.toolbar.getset();
  if (tool >= 0 && tool < TOOL_COUNT) toolinfo(tool).press(s, st.mx, st.my, st.mb, col);
  s.statusbar.settext(READY_STATUS, FIRST_FIELD);
  tellnotice(s);
}

// The bar follows the mouse until the button is released; the picture is
// drawn once, at its new scroll position.
void scrollpicture(MainScreen& s, bool horizontal) {
  if (horizontal) {
    s.scrollh->move();
    s.canvas.xbegin = static_cast<uint32_t>(s.scrollh->current);
    hidemouse();
    s.scrollh->display();
  } else {
    s.scrollv->move();
    s.canvas.ybegin = static_cast<uint32_t>(s.scrollv->current);
    hidemouse();
    s.scrollv->display();
  }
  s.canvas.display();
  showmouse();
}

// At 1x the pointer's offset in the view, without the scroll position, as
// "xxx,yyy"; at any other zoom the picture pixel under it, counted from the
// picture's corner, as "column,row" (at least three digits each). The text
// goes to the second field while the pointer is over the picture.
void showposition(MainScreen& s, const LoopState& st) {
  Canvas& c = s.canvas;
  if (!c.iswithin(st.mx, st.my)) return;
  const Point at = c.topicture(st.mx, st.my);
  const Point p = c.readout(at.x, at.y);
  char str[POSITION_SIZE];
  if (c.atone()) {
    putdigits(str, p.x);
    str[3] = ',';
    putdigits(str + 4, p.y);
    str[7] = '\0';
  } else {
    std::snprintf(str, sizeof str, "%03d,%03d", p.x, p.y);
  }
  s.statusbar.settext(str, SECOND_FIELD);
}

// Resting on the resize handle frames the picture; a press there drags it.
void checkhandle(MainScreen& s, LoopState& st) {
  if (st.mb == 0 && s.canvas.isactivepoint(st.mx, st.my)) {
    s.canvas.showactive();
    mouse_status(&st.mx, &st.my, &st.mb);
  }
  if (st.mb != 0 && s.canvas.isactivepoint(st.mx, st.my)) {
    st.handed = true;
    const uint32_t w = s.canvas.width();
    const uint32_t h = s.canvas.height();
    beginstep(s, "RESIZE");
    const bool resized = s.canvas.activeresize();
    // A resize to the size it had changes nothing and is no step.
    if (s.canvas.width() == w && s.canvas.height() == h) {
      s.history.discard();
    } else {
      endstep(s);
    }
    if (!resized) {
      hidemouse();
      reportnoroom(s, "PICTURE");
    }
    hidemouse();
    s.canvas.display();
    showmouse();
    followsize(s, w, h);
  }
}
