#include "app/mainloop.h"

#include <algorithm>
#include <cstdint>

#include "app/mainscreen_layout.h"
#include "app/sessionkeeping.h"
#include "device/mouse.h"
#include "dialogs/helpbox.h"
#include "platform/input.h"
#include "platform/keyboard.h"
#include "platform/pacing.h"
#include "widgets/bevel.h"
#include "widgets/menu.h"

namespace {

// Keys that open a menu: Alt+F, Alt+E, Alt+I, Alt+H and F1 by their scan
// codes. The characters with the same codes ("!", Ctrl+R, Ctrl+W, "#", ";")
// open the same menus.
struct MenuKey {
  int key;
  MenuNumber menu;
};
constexpr MenuKey MENU_KEYS[] = {{KEY_ALT_F, MENU_FILE},
                                 {KEY_ALT_E, MENU_EDIT},
                                 {KEY_ALT_I, MENU_IMAGE},
                                 {KEY_ALT_H, MENU_HELP},
                                 {KEY_F1, MENU_HELP}};

// Passes without movement before a tool's tip comes up, and passes between
// two frames of the resting pointer.
constexpr int HELP_PASSES = 100;
constexpr uint32_t BLINK_PASSES = 10000;

void setpointer(LoopState& st, const uint16_t* shape, int x, int y) {
  changecursor(shape, x, y);
  st.MousePtr = shape;
  st.MouseX = x;
  st.MouseY = y;
}

// A waiting key is read instead of polling the mouse, so the pass works on
// the last pass's pointer position, and on its buttons unless they were
// handed on already.
void readinput(LoopState& st) {
  st.typed = 0;
  if (kbhit()) {
    if (st.handed) st.mb = 0;
    st.ch = getch();
    st.typed = st.ch;
    if (st.ch == KEY_EXTENDED) st.ch = getch();
    for (const MenuKey& k : MENU_KEYS) {
      if (st.ch == k.key) st.ch = MENUS[k.menu].base;
    }
  } else {
    mouse_status(&st.mx, &st.my, &st.mb);
    st.handed = false;
  }
}

void hoverhelp(MainScreen& s, LoopState& st) {
  if (st.mx == st.prevmx && st.my == st.prevmy) {
    ++st.hlptimer;
  } else {
    st.hlptimer = 0;
  }
  if (st.hlptimer > HELP_PASSES) {
    st.hlptimer = 0;
    const int under = s.toolbar.iswithin(st.mx, st.my);
    if (under != 0) showhelp(st.mx, st.my, toolinfo(under - 1).help);
  }
  st.prevmx = st.mx;
  st.prevmy = st.my;
}

// The tool's shape over the picture, the dropper over the swatches, else the
// arrow, whose two frames take turns while it rests.
void pointershape(MainScreen& s, LoopState& st) {
  if (s.canvas.iswithin(st.mx, st.my)) {
    if (st.MousePtr != st.CanvasPtr) setpointer(st, st.CanvasPtr, st.CanvasX, st.CanvasY);
  } else if (s.colorbox.iswithin(st.mx, st.my)) {
    if (st.MousePtr != DROPPER) setpointer(st, DROPPER, DROPPER_X, DROPPER_Y);
  } else if (st.MousePtr != POINT1 && st.MousePtr != POINT2) {
    setpointer(st, POINT1, POINT1_X, POINT1_Y);
  } else if (st.counter > BLINK_PASSES) {
    setpointer(st, st.MousePtr == POINT1 ? POINT2 : POINT1, POINT1_X, POINT1_Y);
    st.counter = 0;
    hidemouse();
    showmouse();
  }
}

const MenuTitle* menuopenedby(int code) {
  for (const MenuTitle& m : MENUS) {
    if (code == m.base) return &m;
  }
  return nullptr;
}

// Drops the menu of an opening code under its pressed title and makes its
// outcome the command code.
void openmenu(MainScreen& s, LoopState& st) {
  const MenuTitle* m = menuopenedby(st.ch);
  if (m == nullptr) return;
  TextButton& title = s.*(m->title);
  hidemouse();
  title.press(200);
  title.display(LOOK_PRESSED);
  showmouse();
  st.ch = m->base + (s.*(m->menu)).domodal(OPENING_DROPPING, -1, -1);
  hidemouse();
  title.display(LOOK_NORMAL);
  showmouse();
}

// A menu left with an arrow key opens its neighbour in the next pass; every
// other code is used up.
int nextcode(int ch) {
  for (int i = 0; i < MENU_COUNT; ++i) {
    if (ch == MENUS[i].base + MENU_ASKS_RIGHT) return MENUS[(i + 1) % MENU_COUNT].base;
    if (ch == MENUS[i].base + MENU_ASKS_LEFT) return MENUS[(i + MENU_COUNT - 1) % MENU_COUNT].base;
  }
  return 0;
}

// The passes that may go by without anything to see while the pointer
// rests, no button held and nothing typed: up to the pass that brings a
// tool's tip or the resting arrow's next frame.
int quietpasses(MainScreen& s, const LoopState& st) {
  if (st.mb != 0 || st.ch != 0 || st.typed != 0) return 0;
  int quiet = REST_UNTIL_INPUT;
  // Away from the tools the tip's count only goes round.
  if (s.toolbar.iswithin(st.mx, st.my) != 0) quiet = std::min(quiet, HELP_PASSES - st.hlptimer);
  const bool arrow = st.MousePtr == POINT1 || st.MousePtr == POINT2;
  if (arrow) {
    quiet = std::min<int64_t>(quiet, st.counter > BLINK_PASSES ? 0 : BLINK_PASSES + 1 - st.counter);
  }
  return std::max(quiet, 0);
}

// Counts the passes that went by in a rest as the main loop's own.
void countpasses(LoopState& st, int passes) {
  st.hlptimer = (st.hlptimer + passes) % (HELP_PASSES + 1);
  st.counter += static_cast<uint32_t>(passes);
}

void pass(MainScreen& s, LoopState& st) {
  readinput(st);
  hoverhelp(s, st);
  pointershape(s, st);
  if (st.mb == 0 && st.checkbutton == CHECK_NONE) hoverhighlight(s, st);
  if (st.mb == 0 && st.checkbutton != CHECK_NONE) leavehighlight(s, st);
  // The wheel's notches so far are the main screen's. Those that come while
  // a tool, a menu, a box or the resize handle holds the input are dropped
  // at the end of the pass, so the view does not jump by them afterwards.
  const WheelNotches notches = takewheel();
  // A press is the picture's or the rest of the screen's by where it began,
  // even when a press outside is released over the picture.
  if (st.mb != 0) {
    st.press = {st.press.number + 1, clockms(), st.mx, st.my};
    if (s.canvas.iswithin(st.mx, st.my)) {
      if (pans(s, st)) {
        pan(s, st);
      } else {
        pressinside(s, st);
      }
    } else {
      pressoutside(s, st);
    }
    st.handed = true;
  }
  openmenu(s, st);
  runcommand(s, st);
  opendropped(s);
  undokeys(s, st);
  clipboardkeys(s, st);
  coloreditkey(s, st);
  zoomkeys(s, st);
  palettekeys(s, st);
  wheelnotches(s, st, notches);
  showposition(s, st);
  s.statusbar.display(FIRST_CHANGED);
  s.statusbar.display(SECOND_CHANGED);
  st.ch = nextcode(st.ch);
  checkhandle(s, st);
  recordthesession(s);
  takewheel();
  ++st.counter;
  countpasses(st, restpasses(quietpasses(s, st)));
}

}  // namespace

void runmainloop(MainScreen& s) {
  LoopState st;
  while (st.con) pass(s, st);
}
