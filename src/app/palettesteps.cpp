#include "app/palettesteps.h"

#include "app/mainloop.h"
#include "app/mainscreen_layout.h"
#include "device/mouse.h"
#include "platform/frame.h"
#include "platform/palette.h"
#include "store/buffer.h"

namespace {

// The picture's pixel values moved by `map` within the step being recorded.
// Where the values present go to values of their own, the history keeps the
// map and its inverse, and the bytes are moved past it, at the speed of a
// pass over the memory; otherwise two values meet, and the history keeps
// the old bytes of every row.
void movevalues(MainScreen& s, const ColorMap& map) {
  Buffer* picture = s.canvas.buffer();
  const size_t count = static_cast<size_t>(s.canvas.width()) * s.canvas.height();
  if (count == 0 || map == identitymap()) return;
  ColorMap back;
  if (invertible(map, 0xFFFF, back) ||
      invertible(map, presentvalues(picture->data(), count), back)) {
    mapvalues(picture->data(), count, map);
    s.history.mapped(map, back);
  } else {
    mapvalues(picture->writablerows(0, s.canvas.height()), count, map);
  }
}

}  // namespace

void recolorpicture(MainScreen& s, const Palette& colors, const char* name) {
  const Palette before = s.canvas.document.palette();
  if (colors == before) return;
  beginstep(s, name);
  s.history.keepcolors(before);
  setpicturecolors(s, colors);
  endstep(s);
}

void remappicture(MainScreen& s, const Palette& colors, const char* name) {
  const Palette before = s.canvas.document.palette();
  if (colors == before) return;
  hidemouse();
  beginstep(s, name);
  s.history.keepcolors(before);
  movevalues(s, nearestmap(before, colors));
  setpicturecolors(s, colors);
  endstep(s);
  s.canvas.display();
  showmouse();
}

void previewcolors(const Palette& colors) {
  setpicturepalette(colors);
}

void showpicturecolors(const MainScreen& s) {
  setpicturepalette(s.canvas.document.palette());
}

void setpicturecolors(MainScreen& s, const Palette& colors) {
  s.canvas.document.setpalette(colors);
  setpicturepalette(colors);
}
