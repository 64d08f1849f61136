/*
 * A button with a caption, which it holds as its own copy so that the caller's string need not
 * last.
 */
#include "widgets/textbutton.h"

#include <cstring>
#include <memory>
#include <utility>

#include "platform/graphics.h"
#include "widgets/bevel.h"

TextButton::TextButton(const char* tx, int l, int t, int r, int b) {
  set(tx, l, t, r, b);
}

void TextButton::set(const char* tx, int l, int t, int r, int b) {
  const size_t length = std::strlen(tx);
  auto copy = std::make_unique<char[]>(length + 1);
  std::memcpy(copy.get(), tx, length + 1);
  // The old label is released only after the copy is complete, so tx may point into it.
  label_ = std::move(copy);
  move(l, t, r, b);
}

void TextButton::display(int pressed) {
  drawtextbutton(text(), left, top, right, bottom, pressed);
}

void TextButton::highlight() {
  drawtextbutton(text(), left, top, right, bottom, LOOK_HIGHLIGHTED);
  // Drawn last, since drawtextbutton fills the interior where this frame lies.
  setcolor(14);
  rectangle(left + 1, top + 1, right - 1, bottom - 1);
}
