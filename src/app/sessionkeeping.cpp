#include "app/sessionkeeping.h"

#include <memory>

#include "app/mainscreen_layout.h"
#include "app/palettesteps.h"
#include "app/texts.h"
#include "device/mouse.h"
#include "session/keptsessions.h"
#include "session/session.h"
#include "store/buffer.h"
#include "store/diskbuffer.h"

namespace {

// Takes the picture and the history of the taken session into the main
// screen; false, nothing changed, when its picture cannot be had.
bool takeover(MainScreen& s, const TakenSession& taken) {
  const SessionRecord& r = taken.record();
  std::unique_ptr<Buffer> picture =
      Buffer::adopt(r.width, r.height, taken.takestore(r.picture.c_str(), r.width * r.height));
  if (picture == nullptr) return false;
  const int from = r.history.empty() ? -1 : taken.holder(r.history.c_str());
  if (from >= 0) {
    s.history.takefile(from, r.history.c_str(), picture.get(),
                       [&taken](const char* name, uint32_t w, uint32_t h) {
                         return Buffer::adopt(w, h, taken.takestore(name, w * h));
                       });
  }
  s.canvas.document.replace(std::move(picture));
  s.canvas.document.setname(r.name);
  setpicturecolors(s, r.palette);
  setunsaved(s, true);
  return true;
}

}  // namespace

void recordthesession(const MainScreen& s) {
  const Document& d = s.canvas.document;
  const Buffer* store = d.store();
  SessionRecord r;
  r.name = d.name();
  r.width = d.width();
  r.height = d.height();
  r.palette = d.palette();
  r.changed = d.changed();
  r.dir = rundirectory();
  r.picture = store->diskbuffer->diskbuf;
  r.history = s.history.filename();
  r.files = runfiles();
  // A picture kept in memory has no file to keep it.
  if (r.picture.empty() || r.width == 0 || r.height == 0) r.changed = false;
  recordsession(r);
}

bool restoresession(MainScreen& s) {
  for (const KeptSession& k : keptsessions()) {
    TakenSession taken;
    // A run that crashed comes back whether it had changed the picture or
    // not: as the last completed step left it.
    if (!k.readable || !taken.take(k.id) || !takeover(s, taken)) continue;
    // The session is this run's from now on: its record names the files
    // before the old one goes.
    recordthesession(s);
    taken.remove();
    hidemouse();
    drawnamebox(s);
    barsfornewpicture(s);
    s.scrollh->display();
    s.scrollv->display();
    s.canvas.display();
    showmouse();
    s.statusbar.settext(SESSION_RESTORED_STATUS, FIRST_FIELD);
    return true;
  }
  return false;
}
