#include "app/mainscreen.h"

#include <initializer_list>

#include "app/commands.h"
#include "app/mainloop.h"
#include "app/mainscreen_layout.h"
#include "device/mouse.h"
#include "device/pointers.h"
#include "dialogs/filepaths.h"
#include "platform/graphics.h"
#include "widgets/bevel.h"

namespace {

// The file-name box and where its text starts.
constexpr int NAMEBOX_LEFT = 242;
constexpr int NAMEBOX_RIGHT = 488;
constexpr int NAMEBOX_BOTTOM = 18;
constexpr int NAME_X = 245;
constexpr int NAME_Y = 6;

}  // namespace

std::unique_ptr<HScrollBar> makescrollh(const Canvas& canvas) {
  return std::make_unique<HScrollBar>(52, 445, 622, 460, static_cast<int>(canvas.width), 0);
}

void drawnamebox(const MainScreen& s) {
  hidemouse();
  drawinputbox(NAMEBOX_LEFT, 0, NAMEBOX_RIGHT, NAMEBOX_BOTTOM);
  setcolor(0);
  outtextxy(NAME_X, NAME_Y, visibletail(s.filename, NAMEBOX_RIGHT - NAME_X).c_str());
  showmouse();
}

void drawmainscreen(MainScreen& s) {
  s.toolbar.setbutton(TOOL_SELECT);
  drawbutton(0, 22, 50, 461, 0);
  drawbutton(0, 0, 639, 20, 0);
  drawtextbutton("    Pixra      ", 490, 0, 610, 19, 3);
  changecursor(POINT1, POINT1_X, POINT1_Y);
  s.colorbox.display();
  for (TextButton* button : {&s.File, &s.Edit, &s.Image, &s.Help, &s.X}) button->display(0);
  s.toolbar.display();
  s.statusbar.settext("POWER ON - POWERED BY BRIGHTLOOM", 0);
  s.statusbar.display(0);
  s.canvas.display();
  s.scrollh = makescrollh(s.canvas);
  s.scrollv = std::make_unique<VScrollBar>(623, 23, 638, 444, 450, 0);
  s.scrollh->display();
  s.scrollv->display();
  showmouse();
  s.filename = "noname.bmp";
  s.statusbar.settext("READY", 0);
  drawnamebox(s);
}

void runmainscreen(const std::string& picture) {
  MainScreen s;
  drawmainscreen(s);
  if (!picture.empty()) openpicturefile(s, picture);
  runmainloop(s);
}
