#include "app/palettesteps.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/mainloop.h"
#include "app/mainscreen_layout.h"
#include "device/mouse.h"
#include "platform/frame.h"
#include "platform/palette.h"
#include "store/buffer.h"

namespace {

// A new store of the picture's values moved by `map`, filled from the old
// one a piece of rows at a time, so that each byte is read and written once;
// null when no room can be found for it.
std::unique_ptr<Buffer> mappedstore(const Buffer& picture, const ColorMap& map) {
  const uint8_t* from = picture.data();
  const size_t width = picture.width;
  return Buffer::create(picture.width, picture.height,
                        [from, width, &map](uint32_t first, uint32_t count, uint8_t* to) {
                          const size_t n = static_cast<size_t>(count) * width;
                          std::copy_n(from + first * width, n, to);
                          mapvalues(to, n, map);
                        });
}

// The picture's pixel values moved by `map` within the step being recorded.
// Where the values present go to values of their own, the history keeps the
// map and its inverse, and the bytes are moved past it, at the speed of a
// pass over the memory. Otherwise two values meet: the mapped values fill a
// new store, and the history keeps the old store as it is, as for STRETCH;
// without room for one, the values move in place and the history keeps the
// old bytes of every row.
void movevalues(MainScreen& s, const ColorMap& map) {
  Buffer* picture = s.canvas.buffer();
  const size_t count = static_cast<size_t>(s.canvas.width()) * s.canvas.height();
  if (count == 0 || map == identitymap()) return;
  ColorMap back;
  if (invertible(map, 0xFFFF, back) ||
      invertible(map, presentvalues(picture->data(), count), back)) {
    mapvalues(picture->data(), count, map);
    s.history.mapped(map, back);
  } else if (std::unique_ptr<Buffer> moved = mappedstore(*picture, map)) {
    s.canvas.document.replace(std::move(moved));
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
