#include "app/mainscreen.h"

#include <algorithm>
#include <cstdint>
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

// Where the text of the file-name box starts.
constexpr int NAME_X = 245;
constexpr int NAME_Y = 6;

}  // namespace

// The bars' tracks, between their 10-pixel arrows, are as long as the view
// less 20 pixels; zoomed in, they show that many screen pixels' worth of
// picture pixels at a time.
std::unique_ptr<HScrollBar> makescrollh(const Canvas& canvas) {
  const int page = canvas.zoom() == 1 ? 0 : (canvas.right - canvas.left - 20) / canvas.zoom();
  return std::make_unique<HScrollBar>(52, 445, 622, 460, static_cast<int>(canvas.width), 0, page);
}

// At 1x the vertical bar keeps the range it always has, whatever the
// picture's height; zoomed in, it runs over the picture's rows.
std::unique_ptr<VScrollBar> makescrollv(const Canvas& canvas) {
  if (canvas.zoom() == 1) return std::make_unique<VScrollBar>(623, 23, 638, 444, 450, 0);
  const int page = (canvas.bottom - canvas.top - 20) / canvas.zoom();
  return std::make_unique<VScrollBar>(623, 23, 638, 444, static_cast<int>(canvas.height), 0, page);
}

void followsize(MainScreen& s, uint32_t w, uint32_t h) {
  Canvas& c = s.canvas;
  const int m = c.zoom();
  if (m == 1 || (c.width == w && c.height == h)) return;
  const auto within = [](uint32_t begin, uint32_t size, int shown) {
    return std::min(begin, size > static_cast<uint32_t>(shown) ? size - shown : 0);
  };
  c.xbegin = within(c.xbegin, c.width, (c.right - c.left) / m);
  c.ybegin = within(c.ybegin, c.height, (c.bottom - c.top) / m);
  s.scrollh = makescrollh(c);
  s.scrollv = makescrollv(c);
  showscrolled(s);
}

void showscrolled(MainScreen& s) {
  s.scrollh->setcurrent(static_cast<int>(s.canvas.xbegin));
  s.scrollv->setcurrent(static_cast<int>(s.canvas.ybegin));
  hidemouse();
  s.scrollh->display();
  s.scrollv->display();
  s.canvas.display();
  showmouse();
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
  s.scrollv = makescrollv(s.canvas);
  s.scrollh->display();
  s.scrollv->display();
  showmouse();
  s.filename = "noname.bmp";
  s.statusbar.settext("READY", 0);
  drawnamebox(s);
}

void runmainscreen(const std::string& picture) {
  MainScreen s;
  s.canvas.stepbegins = [&s] { beginstep(s); };
  s.canvas.stepends = [&s] { closestep(s); };
  drawmainscreen(s);
  if (!picture.empty()) openpicturefile(s, picture);
  runmainloop(s);
}
