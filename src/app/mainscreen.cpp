#include "app/mainscreen.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "app/commands.h"
#include "app/mainloop.h"
#include "app/mainscreen_layout.h"
#include "app/sessionkeeping.h"
#include "app/texts.h"
#include "device/mouse.h"
#include "device/pointers.h"
#include "dialogs/filepaths.h"
#include "platform/frame.h"
#include "platform/graphics.h"
#include "session/session.h"
#include "widgets/bevel.h"

namespace {

// Where the text of the file-name box starts.
constexpr int NAME_X = 245;
constexpr int NAME_Y = 6;

}  // namespace

namespace {

// Once the zoom has been changed, a bar runs over what is left of the
// picture's `size` beside the `shown` picture pixels of the view, so that its
// end shows the picture's last column or row at the view's edge, and its
// arrows move the view one screen pixel's worth a pass at every zoom.
template <typename Bar>
std::unique_ptr<Bar> fittedbar(const Canvas& canvas, int l, int t, int r, int b, uint32_t size,
                               int shown) {
  const int range = static_cast<int>(std::max<long long>(0, static_cast<long long>(size) - shown));
  auto bar = std::make_unique<Bar>(l, t, r, b, range, 0, shown);
  bar->pace = {canvas.zoom(), canvas.perpixel(), true};
  return bar;
}

}  // namespace

// Until the zoom is first changed the horizontal bar's range is the
// picture's width and the vertical one's the fixed 450, whatever the
// picture's height.
std::unique_ptr<HScrollBar> makescrollh(const Canvas& canvas) {
  if (!canvas.fitbars) {
    return std::make_unique<HScrollBar>(52, 445, 622, 460, static_cast<int>(canvas.width()), 0);
  }
  return fittedbar<HScrollBar>(canvas, 52, 445, 622, 460, canvas.width(),
                               canvas.pictureextent(canvas.right - canvas.left));
}

std::unique_ptr<VScrollBar> makescrollv(const Canvas& canvas) {
  if (!canvas.fitbars) return std::make_unique<VScrollBar>(623, 23, 638, 444, 450, 0);
  return fittedbar<VScrollBar>(canvas, 623, 23, 638, 444, canvas.height(),
                               canvas.pictureextent(canvas.bottom - canvas.top));
}

void keepinpicture(Canvas& c) {
  const auto within = [](uint32_t begin, uint32_t size, int shown) {
    return std::min(begin, size > static_cast<uint32_t>(shown) ? size - shown : 0);
  };
  c.xbegin = within(c.xbegin, c.width(), c.pictureextent(c.right - c.left));
  c.ybegin = within(c.ybegin, c.height(), c.pictureextent(c.bottom - c.top));
}

void followsize(MainScreen& s, uint32_t w, uint32_t h) {
  Canvas& c = s.canvas;
  if (!c.fitbars || (c.width() == w && c.height() == h)) return;
  keepinpicture(c);
  s.scrollh = makescrollh(c);
  s.scrollv = makescrollv(c);
  showscrolled(s);
}

namespace {

void showbars(MainScreen& s) {
  s.scrollh->setcurrent(static_cast<int>(s.canvas.xbegin));
  s.scrollv->setcurrent(static_cast<int>(s.canvas.ybegin));
  hidemouse();
  s.scrollh->display();
  s.scrollv->display();
  showmouse();
}

}  // namespace

void barsfornewpicture(MainScreen& s) {
  s.scrollh.reset();
  s.scrollh = makescrollh(s.canvas);
  if (s.canvas.fitbars) s.scrollv = makescrollv(s.canvas);
}

void showscrolled(MainScreen& s) {
  showbars(s);
  hidemouse();
  s.canvas.display();
  showmouse();
}

void drawnamebox(const MainScreen& s) {
  hidemouse();
  drawinputbox(NAMEBOX_LEFT, 0, NAMEBOX_RIGHT, NAMEBOX_BOTTOM);
  setcolor(0);
  outtextxy(NAME_X, NAME_Y, visibletail(s.canvas.document.name(), NAMEBOX_RIGHT - NAME_X).c_str());
  showmouse();
  showtitle(s);
}

void drawmainscreen(MainScreen& s) {
  s.canvas.guard = &s.history;
  s.toolbar.setbutton(TOOL_SELECT);
  drawbutton(0, 22, 50, 461, LOOK_NORMAL);
  drawbutton(0, 0, 639, 20, LOOK_NORMAL);
  drawtextbutton("    Pixra      ", 490, 0, 610, 19, LOOK_TITLE);
  changecursor(POINT1, POINT1_X, POINT1_Y);
  s.colorbox.display();
  for (TextButton* button : {&s.File, &s.Edit, &s.Image, &s.Help, &s.X})
    button->display(LOOK_NORMAL);
  s.toolbar.display();
  s.statusbar.settext(GREETING_STATUS, FIRST_FIELD);
  s.statusbar.display(WHOLE_BAR);
  s.canvas.ownview = true;
  s.canvas.display();
  s.scrollh = makescrollh(s.canvas);
  s.scrollv = makescrollv(s.canvas);
  s.scrollh->display();
  s.scrollv->display();
  s.canvas.scrolled = [&s] { showbars(s); };
  showmouse();
  s.canvas.document.setname("noname.bmp");
  s.statusbar.settext(READY_STATUS, FIRST_FIELD);
  drawnamebox(s);
}

namespace {

MainScreen* running = nullptr;

}  // namespace

const Canvas* runningcanvas() {
  return running != nullptr ? &running->canvas : nullptr;
}

MainScreen* runningscreen() {
  return running;
}

void runmainscreen(const std::string& picture) {
  MainScreen s;
  s.canvas.stepbegins = [&s] { beginstep(s); };
  s.canvas.stepends = [&s] { closestep(s); };
  running = &s;
  drawmainscreen(s);
  // The picture named at the start has none before it to go back to; a
  // start without one brings back the last session kept, if there is one.
  if (!picture.empty()) {
    openpicturefile(s, picture);
    s.history.clear();
  } else {
    restoresession(s);
  }
  runmainloop(s);
  // The session is kept before the screen's stores go.
  recordthesession(s);
  keepsession();
  running = nullptr;
}
