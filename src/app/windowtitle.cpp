#include <string>

#include "app/mainscreen_layout.h"
#include "platform/backend.h"

// The window's name: the picture's file name, without its directory, marked
// with "*" while it has changes not saved, the zoom level, then the
// program's name, "*noname.bmp - 8x - Pixra". It lies outside the screen, so
// it changes no pixel of it.
void showtitle(const MainScreen& s) {
  if (!hasbackend()) return;
  const std::string& path = s.canvas.document.name();
  const std::string name = path.substr(path.rfind('/') + 1);
  backend().settitle(
      ((s.canvas.document.changed() ? "*" : "") + name + " - " + levelname(s.canvas) + " - Pixra")
          .c_str());
}

void setunsaved(MainScreen& s, bool unsaved) {
  if (s.canvas.document.changed() == unsaved) return;
  s.canvas.document.setchanged(unsaved);
  showtitle(s);
}
