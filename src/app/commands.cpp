#include "app/commands.h"

#include <cstdint>
#include <string>

#include "app/mainloop.h"
#include "app/mainscreen_layout.h"
#include "app/menus.h"
#include "app/palettesteps.h"
#include "app/recentfiles.h"
#include "app/reports.h"
#include "app/sessionkeeping.h"
#include "app/texts.h"
#include "device/mouse.h"
#include "dialogs/filechooser.h"
#include "dialogs/messagebox.h"
#include "files/picturefiles.h"
#include "platform/backend.h"

namespace {

// Saves the picture under `name`; a file that cannot be written is reported,
// so that the work is not thought safe. Whatever the reason of the failure
// (the standard error has it), the user is shown the one failed-save message.
bool savepicture(MainScreen& s, const std::string& name) {
  WriteFailure failure = WriteFailure::NONE;
  if (s.canvas.savebitmap(name.c_str(), failure)) {
    addrecentfile(name);
    setunsaved(s, false);
    return true;
  }
  hidemouse();
  report(s, "!!ERROR - FILE NOT SAVED!!", "!!FILE NOT SAVED!!");
  return false;
}

// Draws the view again, over the file dialog or after a change of the picture.
void redrawview(MainScreen& s) {
  hidemouse();
  s.canvas.display();
  showmouse();
}

// A picture operation followed by a redraw of the view.
void redrawn(MainScreen& s, void (Canvas::*operation)()) {
  hidemouse();
  (s.canvas.*operation)();
  s.canvas.display();
  showmouse();
}

// The same for an operation that makes the picture a new store, which may
// find no room for it and leave the picture as it was.
void resized(MainScreen& s, bool (Canvas::*operation)()) {
  hidemouse();
  if (!(s.canvas.*operation)()) {
    reportnoroom(s, "PICTURE");
    hidemouse();
  }
  s.canvas.display();
  showmouse();
}

}  // namespace

// Offers to save the picture, then clears it. The name becomes the one saved
// under, or "noname.bmp" when the user declines, and the name box shows it at
// once. A failed save keeps the picture and the name, so that nothing is lost.
// The clearing is a step that hands the old store to the history with the
// old name, view and colours, for undo to give back; the new picture has the
// VGA colours.
void newpicture(MainScreen& s, LoopState&) {
  const std::string temporary = getfilename(CHOOSER_LEFT, CHOOSER_TOP, "SAVE BITMAP ?");
  const History::Place before{s.canvas.document.name(), s.canvas.xbegin, s.canvas.ybegin};
  if (temporary.empty()) {
    s.canvas.document.setname("noname.bmp");
  } else if (savepicture(s, temporary)) {
    s.canvas.document.setname(temporary);
  } else {
    redrawview(s);
    return;
  }
  beginstep(s, "NEW");
  s.history.keepcolors(s.canvas.document.palette());
  setpicturecolors(s, VGA_PALETTE);
  redrawn(s, &Canvas::clear);
  s.history.end(s.canvas.buffer(), s.canvas.selection.get(), &before);
  tellnotice(s);
  setunsaved(s, false);
  drawnamebox(s);
}

namespace {

// Loads the picture `name`, or keeps the one there is when `name` is empty
// (a cancelled choice). A name without a picture format's extension, a file that cannot
// be opened, a file that is no picture the reader takes and a picture without
// room for its store are each reported, and keep the picture and the name.
// In every case the name box, the scroll bars and the view are drawn anew.
// A picture loaded, with its own colours, is a step that hands the old store
// to the history with the old name, view and colours.
void loadpicture(MainScreen& s, const std::string& name) {
  Document& picture = s.canvas.document;
  const History::Place before{picture.name(), s.canvas.xbegin, s.canvas.ybegin};
  bool loaded = false;
  if (!name.empty() && !haspictureextension(name)) {
    hidemouse();
    report(s, "!!ERROR - FILE TYPE NOT SUPPORTED!!", "!!UNKNOWN FORMAT!!");
  } else if (!name.empty()) {
    hidemouse();
    s.statusbar.settext(LOADING_STATUS, FIRST_FIELD);
    s.statusbar.display(WHOLE_BAR);
    beginstep(s, "OPEN");
    s.history.keepcolors(picture.palette());
    const LoadResult outcome = s.canvas.loadbitmap(name.c_str());
    loaded = outcome == LOAD_DONE;
    if (!loaded) s.history.discard();
    if (outcome == LOAD_NOTFOUND) {
      report(s, "!!ERROR - FILE NOT FOUND!!", "!!FILE NOT FOUND!!");
    } else if (outcome == LOAD_REFUSED) {
      report(s, "!!ERROR - FILE TYPE NOT SUPPORTED!!", "!!UNKNOWN FORMAT!!");
    } else if (outcome == LOAD_NOROOM) {
      reportnoroom(s, "PICTURE");
    } else {
      picture.setname(name);
      showpicturecolors(s);
      s.history.end(s.canvas.buffer(), s.canvas.selection.get(), &before);
      setunsaved(s, false);
      addrecentfile(name);
      showmouse();
    }
  }
  hidemouse();
  drawnamebox(s);
  // Once the zoom has been changed the bars start again only with a new
  // picture, shown from its corner; else they stay with the view, which
  // stays where it was. Until then the horizontal one starts again anyway.
  if (loaded || !s.canvas.fitbars) barsfornewpicture(s);
  s.scrollh->display();
  s.scrollv->display();
  s.canvas.display();
  showmouse();
  s.statusbar.settext(READY_STATUS, FIRST_FIELD);
}

void emptyposition(MainScreen& s) {
  s.statusbar.settext("", SECOND_FIELD);
  s.statusbar.display(SECOND_CHANGED);
}

}  // namespace

void openpicture(MainScreen& s, LoopState&) {
  emptyposition(s);
  loadpicture(s, getfilename(CHOOSER_LEFT, CHOOSER_TOP, "OPEN"));
}

void openpicturefile(MainScreen& s, const std::string& path) {
  CURDIR = path.substr(0, path.rfind('/'));
  emptyposition(s);
  loadpicture(s, path);
}

void opendropped(MainScreen& s) {
  std::string path;
  if (backend().takedrop(path)) openpicturefile(s, path);
}

void savetofile(MainScreen& s, LoopState&) {
  savepicture(s, s.canvas.document.name());
}

// Saves under a name chosen by the user, which becomes the current one and
// is shown in the name box at once.
void saveas(MainScreen& s, LoopState&) {
  const std::string temporary = getfilename(CHOOSER_LEFT, CHOOSER_TOP, "SAVE AS");
  if (!temporary.empty() && savepicture(s, temporary)) s.canvas.document.setname(temporary);
  redrawview(s);
  drawnamebox(s);
}

void exitprogram(MainScreen&, LoopState& st) {
  st.con = 0;
}

void swapselection(MainScreen& s, LoopState&) {
  redrawn(s, &Canvas::swap);
}

// OVERLAY paints through the view itself, so nothing is drawn again.
void overlay(MainScreen& s, LoopState&) {
  hidemouse();
  s.canvas.merge();
  showmouse();
}

void stretchpicture(MainScreen& s, LoopState&) {
  resized(s, &Canvas::stretch);
}

void shrinkpicture(MainScreen& s, LoopState&) {
  resized(s, &Canvas::shrink);
}

void clearpicture(MainScreen& s, LoopState&) {
  redrawn(s, &Canvas::clear);
}

void fliphorizontally(MainScreen& s, LoopState&) {
  redrawn(s, &Canvas::inverthoriz);
}

void flipvertically(MainScreen& s, LoopState&) {
  redrawn(s, &Canvas::invertvert);
}

void invertcolors(MainScreen& s, LoopState&) {
  redrawn(s, &Canvas::invertcolors);
}

void imageinfo(MainScreen& s, LoopState&) {
  s.canvas.showinfo();
}

void about(MainScreen&, LoopState&) {
  showmessage(100, 200, ABOUT_LINE);
}

// The code of an item is its menu's base plus its number from 1.
void runcommand(MainScreen& s, LoopState& st) {
  const MenuItem* found = menuitem(st.ch);
  if (found == nullptr) return;
  const MenuItem& item = *found;
  if (item.kept == Kept::CHANGES) beginstep(s, item.text);
  // The session's record names the history file before the flip changes a byte.
  if (item.kept == Kept::FLIP && s.history.makefile()) recordthesession(s);
  const Buffer* before = s.canvas.buffer();
  const uint32_t w = s.canvas.width();
  const uint32_t h = s.canvas.height();
  item.run(s, st);
  followsize(s, w, h);
  if (item.kept == Kept::CHANGES) endstep(s);
  if ((item.kept == Kept::FLIP && s.canvas.width() > 0 && s.canvas.height() > 0) ||
      (item.kept == Kept::EXCHANGE && s.canvas.buffer() != before)) {
    s.history.exact(st.ch);
    setunsaved(s, true);
  }
}
