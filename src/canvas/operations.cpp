#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "canvas/canvas.h"
#include "canvas/colorcodes.h"
#include "canvas/viewwindow.h"
#include "dialogs/messagebox.h"
#include "platform/bytes16.h"
#include "platform/graphics.h"
#include "store/buffer.h"
#include "store/history.h"
#include "store/involution.h"

// The menu commands that change or describe the main picture as a whole.
// Those that change the picture's size give a new Buffer its rows as it is
// made, from the raw bytes of the old one, and then put it in its place; they
// return false when that store cannot be had, the picture left as it was.
// None of them repaints the view except merge; the callers repaint.

namespace {

constexpr int INFO_SIZE = 256;

// Writes each of the `count` pixels of a row twice, side by side.
void doublerow(const uint8_t* row, uint32_t count, uint8_t* out) {
  uint32_t x = 0;
  for (; x + 16 <= count; x += 16) {
    Bytes16 v;
    std::memcpy(&v, row + x, sizeof v);
    const Bytes16 front =
        __builtin_shufflevector(v, v, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7);
    const Bytes16 back =
        __builtin_shufflevector(v, v, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15);
    std::memcpy(out + 2 * x, &front, sizeof front);
    std::memcpy(out + 2 * x + 16, &back, sizeof back);
  }
  for (; x < count; x++) out[2 * x] = out[2 * x + 1] = row[x];
}

// Writes the pixels of the even columns of a row of 2 * `count` or more.
void halverow(const uint8_t* row, uint32_t count, uint8_t* out) {
  uint32_t x = 0;
  for (; x + 16 <= count; x += 16) {
    Bytes16 front;
    Bytes16 back;
    std::memcpy(&front, row + 2 * x, sizeof front);
    std::memcpy(&back, row + 2 * x + 16, sizeof back);
    const Bytes16 even = __builtin_shufflevector(front, back, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20,
                                                 22, 24, 26, 28, 30);
    std::memcpy(out + x, &even, sizeof even);
  }
  for (; x < count; x++) out[x] = row[2 * x];
}

}  // namespace

void Canvas::swap() {
  if (selection == nullptr) return;
  document.exchange([this](std::unique_ptr<Buffer>& picture) { std::swap(picture, selection); });
}

// The selection, repeated over the picture from its top-left corner, is laid
// over every pixel whose view offsets add up to an odd number, as setpixel
// with the pattern colour would do for every view offset of the picture's
// size: picture positions from the scroll position on, painted on the screen
// where the view shows them. A selection without pixels has no pattern.
void Canvas::merge() {
  if (selection == nullptr || selection->width == 0 || selection->height == 0) return;
  const ViewWindow view(*this);
  const uint32_t sw = selection->width;
  const uint32_t sh = selection->height;
  const uint8_t* tile = selection->data();
  if (ybegin >= height()) return;
  uint8_t* rows = buffer()->writablerows(ybegin, height() - ybegin);
  for (uint32_t r = ybegin; r < height(); r++) {
    uint8_t* row = rows + static_cast<size_t>(r - ybegin) * width();
    const uint8_t* tilerow = tile + static_cast<size_t>(r % sh) * sw;
    const bool onscreen = view.showsrow(r);
    // The first column from the scroll position whose offsets add up to odd.
    const uint32_t start = xbegin + ((r - ybegin + 1) & 1);
    uint32_t t = start % sw;
    for (uint32_t c = start; c < width(); c += 2) {
      row[c] = tilerow[t];
      if (onscreen && view.shows(c, r)) view.show(c, r, row[c]);
      t += 2;
      while (t >= sw) t -= sw;
    }
  }
}

// Each old pixel becomes a 2 x 2 block. A picture whose doubled side would
// not fit in a Buffer is left as it is, with a message.
bool Canvas::stretch() {
  if (2 * static_cast<uint64_t>(width()) > BUFFER_MAX_SIDE ||
      2 * static_cast<uint64_t>(height()) > BUFFER_MAX_SIDE) {
    showmessage(240, 200, "!!IMAGE TOO LARGE!!");
    return true;
  }
  const uint32_t w = width();
  const size_t neww = 2 * static_cast<size_t>(w);
  const uint8_t* from = buffer()->data();
  std::unique_ptr<Buffer> stretched = Buffer::create(
      neww, 2 * height(), [from, w, neww](uint32_t first, uint32_t count, uint8_t* to) {
        for (uint32_t r = first; r < first + count; r++) {
          uint8_t* row = to + static_cast<size_t>(r - first) * neww;
          if (r % 2 == 1 && r > first) {
            std::copy_n(row - neww, neww, row);
          } else {
            doublerow(from + static_cast<size_t>(r / 2) * w, w, row);
          }
        }
      });
  if (stretched == nullptr) return false;
  document.replace(std::move(stretched));
  return true;
}

// Keeps the pixels with an even column and an even row.
bool Canvas::shrink() {
  const uint32_t w = width();
  const uint32_t neww = w / 2;
  const uint8_t* from = buffer()->data();
  std::unique_ptr<Buffer> shrunk = Buffer::create(
      neww, height() / 2, [from, w, neww](uint32_t first, uint32_t count, uint8_t* to) {
        for (uint32_t r = first; r < first + count; r++) {
          halverow(from + 2 * static_cast<size_t>(r) * w, neww,
                   to + static_cast<size_t>(r - first) * neww);
        }
      });
  if (shrunk == nullptr) return false;
  document.replace(std::move(shrunk));
  return true;
}

// The flips and the clearing give the same picture whether they fill a new
// store or rework the old one, so they work in place: a memory pass with no
// second swap file to create. While a step is recorded the clearing takes a
// new white store instead, when it can have one, so that the history keeps
// the old store as it is rather than a copy of all its bytes.
void Canvas::clear() {
  if (buffer()->recorder != nullptr) {
    if (std::unique_ptr<Buffer> white = Buffer::create(width(), height())) {
      document.replace(std::move(white));
      return;
    }
  }
  std::fill_n(buffer()->writablerows(0, buffer()->height),
              static_cast<size_t>(buffer()->width) * buffer()->height, WHITE);
}

void Canvas::involve(Involution op) {
  if (guard != nullptr) {
    guard->runexact(*buffer(), op);
    return;
  }
  const uint32_t h = buffer()->height;
  involute(op, buffer()->writablerows(0, h), buffer()->width, h, 0, involutionrows(op, h));
}

void Canvas::inverthoriz() {
  involve(Involution::REVERSEROWS);
}

void Canvas::invertvert() {
  involve(Involution::MIRRORROWS);
}

void Canvas::invertcolors() {
  involve(Involution::INVERTVALUES);
}

void Canvas::showinfo() {
  char text[INFO_SIZE];
  if (selection == nullptr) {
    std::snprintf(text, sizeof text, "Main Image (%ld*%ld*16) Selection(None)",
                  static_cast<long>(width()), static_cast<long>(height()));
  } else {
    std::snprintf(text, sizeof text, "Main Image (%ld*%ld*16) Selection(%d*%d*16)",
                  static_cast<long>(width()), static_cast<long>(height()),
                  static_cast<int>(selection->width), static_cast<int>(selection->height));
  }
  showmessage(100, 100, text);
}
