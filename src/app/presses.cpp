#include "app/mainloop.h"
#include "app/mainscreen_layout.h"
#include "app/texts.h"
#include "device/mouse.h"

namespace {

// The credit line for the buttons of a press released on the file-name
// box's top edge, or none.
const char* creditline(int mb) {
  switch (mb) {
    case 1:
      return CREDIT_LINES[0];
    case 2:
      return CREDIT_LINES[1];
    case 3:
    case 4:
      return CREDIT_LINES[2];
    default:
      return nullptr;
  }
}

bool onscrollbar(MainScreen& s, int x, int y) {
  return s.scrollh->iswithin(x, y) || s.scrollv->iswithin(x, y);
}

}  // namespace

void pressoutside(MainScreen& s, LoopState& st) {
  // Everything but a scroll bar acts where the button is released; `mb`
  // keeps the buttons of the press.
  if (!onscrollbar(s, st.mx, st.my)) {
    int temp = 1;
    while (temp) mouse_status(&st.mx, &st.my, &temp);
  }
  const int x = st.mx;
  const int y = st.my;
  for (const MenuTitle& m : MENUS) {
    if ((s.*(m.title)).iswithin(x, y)) {
      st.ch = m.base;
      return;
    }
  }
  if (const int k = s.toolbar.iswithin(x, y)) {
    s.toolbar.setbutton(k - 1);
    hidemouse();
    s.toolbar.highlight(x, y);
    showmouse();
    choosetool(st, k - 1);
  } else if (s.colorbox.iswithin(x, y)) {
    pickcolor(s, x, y, st.mb);
    clickcell(s, st, x, y);
  } else if (s.X.iswithin(x, y)) {
    hidemouse();
    s.X.press(200);
    st.con = 0;
    showmouse();
  } else if (st.checkbutton == CHECK_NONE && onnameedge(x, y)) {
    if (const char* line = creditline(st.mb)) drawnameedge(line);
    st.checkbutton = CHECK_NAMEEDGE;
  } else if (s.scrollh->iswithin(x, y)) {
    scrollpicture(s, true);
  } else if (s.scrollv->iswithin(x, y)) {
    scrollpicture(s, false);
  } else if (st.mb == 2) {
    // The FILE menu pops up at the pointer; its codes are those of its title.
    const int n = s.fmenu.domodal(OPENING_GROWING, x, y);
    st.ch = n != 0 ? MENUS[MENU_FILE].base + n : 0;
  }
}
