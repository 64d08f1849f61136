#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "app/mainloop.h"
#include "app/mainscreen_layout.h"
#include "app/menus.h"
#include "app/palettesteps.h"
#include "app/sessionkeeping.h"
#include "app/texts.h"
#include "device/mouse.h"
#include "platform/keyboard.h"
#include "store/buffer.h"

namespace {

// Whether an undo or redo showed the progress bar, which the status bar is
// drawn again over.
bool progressed = false;

void showundoprogress(double fraction) {
  progressed = true;
  drawprogress(fraction);
}

// The status bar says what happened: `text`, and the history's own notice
// after it when there is one (steps dropped for lack of room, a damaged
// file); the notice alone when nothing was done.
void tell(MainScreen& s, bool done, const std::string& text) {
  const char* notice = s.history.notice();
  if (notice == nullptr) {
    s.statusbar.settext(text.c_str(), FIRST_FIELD);
  } else if (!done) {
    s.statusbar.settext(notice, FIRST_FIELD);
  } else {
    s.statusbar.settext((text + " " + notice).c_str(), FIRST_FIELD);
  }
  if (progressed) s.statusbar.display(WHOLE_BAR);
}

// Scrolls the view along each side where it shows none of `area` to show the
// area's middle there, within the picture; false when it did not move.
bool bringintoview(Canvas& c, const History::Area& area) {
  if (area.left > area.right) return false;
  const auto along = [](uint32_t& begin, uint32_t first, uint32_t last, uint32_t size, int shown) {
    if (last >= begin && first - begin < static_cast<uint32_t>(shown)) return false;
    const long long middle = (static_cast<long long>(first) + last) / 2;
    const long long most = std::max<long long>(static_cast<long long>(size) - shown, 0);
    begin = static_cast<uint32_t>(std::clamp<long long>(middle - shown / 2, 0, most));
    return true;
  };
  const bool sideways =
      along(c.xbegin, area.left, area.right, c.width(), c.pictureextent(c.right - c.left));
  const bool down =
      along(c.ybegin, area.top, area.bottom, c.height(), c.pictureextent(c.bottom - c.top));
  return sideways || down;
}

// Undoes or redoes a step: the history takes the picture's store and the
// selection and hands back those on the other side of the step.
History::Outcome exchange(History& history, Canvas& c, bool forward, History::Place& place,
                          Palette& colors) {
  History::Outcome done;
  c.document.exchange([&](std::unique_ptr<Buffer>& picture) {
    done = forward ? history.redo(picture, c.selection, &place, &colors)
                   : history.undo(picture, c.selection, &place, &colors);
  });
  return done;
}

// Undoes or redoes a step and shows the picture as it is then, the view
// scrolled to what the step wrote when it showed none of it. A picture of
// another size is shown from the same place where it still reaches it, with
// scroll bars made for it.
void travel(MainScreen& s, bool forward) {
  Canvas& c = s.canvas;
  const uint32_t w = c.width();
  const uint32_t h = c.height();
  hidemouse();
  progressed = false;
  s.history.showprogress(showundoprogress);
  History::Place place{c.document.name(), c.xbegin, c.ybegin};
  Palette colors = c.document.palette();
  const History::Outcome done = exchange(s.history, c, forward, place, colors);
  if (!done.done) {
    showmouse();
    tell(s, false, forward ? NOTHING_TO_REDO_STATUS : NOTHING_TO_UNDO_STATUS);
    return;
  }
  setunsaved(s, true);
  if (done.recolored) setpicturecolors(s, colors);
  // A step kept as its operation is undone and redone by running it again.
  const char* name = done.name;
  if (const MenuItem* item = menuitem(done.operation);
      item != nullptr && item->inverse != nullptr) {
    (c.*item->inverse)();
    name = item->text;
  }
  const bool resized = c.width() != w || c.height() != h;
  if (done.placed) {
    // NEW or OPEN: the other picture comes back with its name and its view.
    c.document.setname(place.filename);
    c.xbegin = place.x;
    c.ybegin = place.y;
    // The view was kept at the zoom of its time: once the bars run over the
    // picture as the view shows it, it goes no further than they do now.
    if (c.fitbars) keepinpicture(c);
    drawnamebox(s);
    barsfornewpicture(s);
    // A thumb is put again only where it is not already at the view's place.
    if (s.scrollh->current != static_cast<int>(c.xbegin)) s.scrollh->setcurrent(c.xbegin);
    if (s.scrollv->current != static_cast<int>(c.ybegin)) s.scrollv->setcurrent(c.ybegin);
    s.scrollh->display();
    s.scrollv->display();
    c.display();
  } else {
    if (resized) {
      keepinpicture(c);
      s.scrollh = makescrollh(c);
      s.scrollv = makescrollv(c);
    }
    if (bringintoview(c, done.area) || resized) {
      showscrolled(s);
    } else {
      c.display();
    }
  }
  showmouse();
  std::string text = forward ? REDO_STATUS : UNDO_STATUS;
  if (name != nullptr) text = text + " " + name;
  tell(s, true, text);
}

}  // namespace

void beginstep(MainScreen& s) {
  const int tool = s.toolbar.getset();
  beginstep(s, tool >= 0 && tool < TOOL_COUNT ? toolinfo(tool).name : nullptr);
}

void beginstep(MainScreen& s, const char* name) {
  s.history.begin(s.canvas.buffer(), s.canvas.selection.get(), name);
}

void endstep(MainScreen& s) {
  closestep(s);
  tellnotice(s);
}

void closestep(MainScreen& s) {
  if (s.history.end(s.canvas.buffer(), s.canvas.selection.get())) setunsaved(s, true);
  recordthesession(s);
}

void tellnotice(MainScreen& s) {
  if (const char* notice = s.history.notice()) s.statusbar.settext(notice, FIRST_FIELD);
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
