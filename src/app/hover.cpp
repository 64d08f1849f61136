#include "app/mainloop.h"
#include "app/mainscreen_layout.h"
#include "app/texts.h"
#include "device/mouse.h"
#include "widgets/bevel.h"

namespace {

// A highlight with its status text; `draw` puts on the hover look.
template <typename Draw>
void puton(MainScreen& s, LoopState& st, int id, const char* status, Draw draw) {
  s.statusbar.settext(status, FIRST_FIELD);
  st.hoverstatus = status;
  hidemouse();
  draw();
  st.checkbutton = id;
  showmouse();
}

// Takes a highlight off, "Ready" in the status bar in place of its text;
// what a command chosen meanwhile said stays. `draw` gives the plain look
// back.
template <typename Draw>
void takeoff(MainScreen& s, LoopState& st, Draw draw) {
  if (st.hoverstatus != nullptr && s.statusbar.message1 == st.hoverstatus) {
    s.statusbar.settext(LEFT_STATUS, FIRST_FIELD);
  }
  hidemouse();
  draw();
  st.checkbutton = CHECK_NONE;
  showmouse();
}

// The button that hover state `id` highlights: a menu title or the close
// button.
TextButton* hoveredbutton(MainScreen& s, int id) {
  for (const MenuTitle& m : MENUS) {
    if (id == m.checkbutton) return &(s.*(m.title));
  }
  return id == CHECK_EXIT ? &s.X : nullptr;
}

}  // namespace

bool onnameedge(int x, int y) {
  // The edge is the screen's top pixel row alone, without the box's two end columns.
  return NAMEBOX_LEFT < x && x < NAMEBOX_RIGHT && y == 0;
}

void drawnameedge(const char* line) {
  hidemouse();
  drawtextbutton(line, NAMEBOX_LEFT, 0, NAMEBOX_RIGHT, NAMEBOX_BOTTOM, LOOK_TITLE);
  showmouse();
}

void hoverhighlight(MainScreen& s, LoopState& st) {
  const int x = st.mx;
  const int y = st.my;
  for (const MenuTitle& m : MENUS) {
    TextButton& title = s.*(m.title);
    if (title.iswithin(x, y)) {
      puton(s, st, m.checkbutton, m.status, [&] { title.highlight(); });
      return;
    }
  }
  // The toolbar answers with a tool's number, or 0 outside, so tool 3 is kept as CHECK_TOOLS + 3.
  if (const int k = s.toolbar.iswithin(x, y)) {
    puton(s, st, CHECK_TOOLS + k, TOOLBOX_STATUS, [&] { s.toolbar.highlight(x, y); });
  } else if (s.colorbox.iswithin(x, y)) {
    puton(s, st, CHECK_COLORBOX, COLORBOX_STATUS, [&] { s.colorbox.highlight(); });
  } else if (s.X.iswithin(x, y)) {
    puton(s, st, CHECK_EXIT, EXIT_STATUS, [&] { s.X.highlight(); });
  } else if (onnameedge(x, y)) {
    // Sets no status text, so this goes round puton, and leaving it goes round takeoff.
    drawnameedge(MAKER_LINE);
    st.checkbutton = CHECK_NAMEEDGE;
  }
}

void leavehighlight(MainScreen& s, LoopState& st) {
  const int x = st.mx;
  const int y = st.my;
  if (TextButton* button = hoveredbutton(s, st.checkbutton)) {
    if (!button->iswithin(x, y)) takeoff(s, st, [&] { button->display(LOOK_NORMAL); });
  } else if (st.checkbutton > CHECK_TOOLS) {
    if (s.toolbar.iswithin(x, y) + CHECK_TOOLS != st.checkbutton) {
      takeoff(s, st, [&] { s.toolbar.display(); });
    }
  } else if (st.checkbutton == CHECK_COLORBOX) {
    if (!s.colorbox.iswithin(x, y)) takeoff(s, st, [&] { s.colorbox.display(); });
  } else if (st.checkbutton == CHECK_NAMEEDGE && !onnameedge(x, y)) {
    drawnamebox(s);
    st.checkbutton = CHECK_NONE;
  }
}
