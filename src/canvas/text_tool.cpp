#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "canvas/canvas.h"
#include "canvas/viewwindow.h"
#include "device/mouse.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "store/buffer.h"

// The text tool: one line of text typed at the pressed point. While it is
// typed the text lives on the screen only; Enter copies its area from the
// screen into the picture, Esc drops it.
//
// At 1x the text is drawn on the screen at the pressed point and kept within
// the picture as the view shows it. At any other zoom it is drawn in picture
// pixels, as at 1x, on a surface of the tool's own whose top-left corner is
// the pressed picture pixel, kept within the picture and the surface, and
// shown zoomed after each key, the view scrolling to follow it: the same keys
// give the same picture at every zoom.

namespace {

constexpr int TEXT_CAPACITY = 255;
constexpr int MAX_SIZE = 10;
constexpr int MAX_FONT = 10;
constexpr int HORIZONTAL = 0;
// The text's box reaches this many rows below its nominal height, so that
// the parts of stroked fonts below it are restored and committed too.
constexpr int BOX_EXTRA_ROWS = 20;
// Room below the text that a new style needs, and that drawing needs.
constexpr int STYLE_ROOM = 20;
constexpr int DRAW_ROOM = 10;

class TextEntry {
 public:
  // At 1x `at` is the pressed screen point; zoomed, the text starts at the
  // picture pixel there, and the drawing is on the surface from (0, 0).
  TextEntry(Canvas& canvas, Point at, int color) : canvas_(canvas), color_(color) {
    if (canvas.atone()) {
      x_ = at.x;
      y_ = at.y;
      return;
    }
    column_ = canvas.column(at.x);
    row_ = canvas.row(at.y);
    surface_ = std::make_unique<Screen>();
    const uint8_t* bytes = canvas.buffer()->data();
    for (int i = 0; i < SCREEN_HEIGHT; i++) {
      for (int j = 0; j < SCREEN_WIDTH; j++) {
        if (inpicture(j, i)) surface_->pixels[i][j] = bytes[index(j, i)] & 15;
      }
    }
  }

  // Runs `edit`, which draws where the text is drawn, and shows what it drew.
  template <typename Edit>
  void drawn(Edit edit) {
    if (!surface_) {
      edit();
      return;
    }
    {
      const DrawingTarget target(*surface_);
      edit();
    }
    extentx_ = std::max(extentx_, textwidth(text_));
    extenty_ = std::min(boxbottom(), SCREEN_HEIGHT - 1);
    if (follow()) canvas_.display();
    showsurface();
    if (canvas_.scrolled && follows_) {
      // The bars are drawn in colours and a style of their own.
      canvas_.scrolled();
      setcolor(color_);
      usestyle();
    }
    follows_ = false;
  }

  void append(int code) {
    if (current_ == TEXT_CAPACITY) return;
    text_[current_++] = static_cast<char>(code);
    text_[current_] = '\0';
  }

  void backspace() {
    restorebox();
    if (current_ > 0) text_[--current_] = '\0';
  }

  // F1 and F2 step the size, F3 and F4 the font; other keys change nothing.
  void extended(int scan) {
    if (scan == KEY_F1 && fontsize_ < MAX_SIZE) {
      trystyle(fontstyle_, fontsize_ + 1);
    } else if (scan == KEY_F2 && fontsize_ > 0) {
      trystyle(fontstyle_, fontsize_ - 1);
    } else if (scan == KEY_F3 && fontstyle_ < MAX_FONT) {
      trystyle(fontstyle_ + 1, fontsize_);
    } else if (scan == KEY_F4 && fontstyle_ > 0) {
      trystyle(fontstyle_ - 1, fontsize_);
    }
  }

  // Cuts the text until its right end lies over the picture, then draws it
  // if its box fits.
  void refresh() {
    while (!holds(x_ + textwidth(text_), y_) && current_ > 0) text_[--current_] = '\0';
    if (!fits(DRAW_ROOM)) return;
    restorebox();
    outtextxy(x_, y_, text_);
  }

  // The text's area where it is drawn, text and background alike, and one
  // column more, becomes picture pixels where it lies on the picture.
  void commit() {
    const int right = x_ + textwidth(text_);
    const int bottom = boxbottom();
    for (int i = y_; i <= bottom; i++) {
      for (int j = x_; j <= right; j++) {
        if (!holds(j, i)) continue;
        if (surface_) {
          // Straight into the picture: the view may have scrolled past the
          // text's start, and it is repainted afterwards.
          canvas_.buffer()->set(static_cast<uint32_t>(index(j, i)),
                                static_cast<char>(surface_->pixels[i][j]));
        } else {
          canvas_.setpixel(j - canvas_.left, i - canvas_.top, getpixel(j, i));
        }
      }
    }
  }

  void usestyle() const { settextstyle(fontstyle_, HORIZONTAL, fontsize_); }

 private:
  bool fits(int room) const { return holds(x_ + textwidth(text_), y_ + textheight(text_) + room); }

  int boxbottom() const { return y_ + textheight(text_) + BOX_EXTRA_ROWS - 1; }

  // Whether the point (x, y) where the text is drawn lies on the picture: at
  // 1x as the view shows it, zoomed on the surface and within the picture.
  bool holds(int x, int y) const {
    if (!surface_) return canvas_.shows(x, y);
    return x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT && inpicture(x, y);
  }

  // Zoomed: the surface point (x, y)'s picture pixel.
  bool inpicture(int x, int y) const {
    return column_ + x < canvas_.width() && row_ + y < canvas_.height();
  }
  size_t index(int x, int y) const {
    return static_cast<size_t>(row_ + y) * canvas_.width() + column_ + x;
  }

  // A new style is taken only if the text's box still fits in it; the box of
  // the text in the old style is restored first.
  void trystyle(int font, int size) {
    settextstyle(font, HORIZONTAL, size);
    const bool room = fits(STYLE_ROOM);
    usestyle();
    if (!room) return;
    restorebox();
    fontstyle_ = font;
    fontsize_ = size;
    usestyle();
  }

  // Puts back the picture under the text's box where it lies on the picture.
  void restorebox() const {
    const int right = x_ + textwidth(text_) - 1;
    const int bottom = boxbottom();
    const uint8_t* bytes = canvas_.buffer()->data();
    for (int i = y_; i <= bottom; i++) {
      for (int j = x_; j <= right; j++) {
        if (!holds(j, i)) continue;
        const size_t k =
            surface_ ? index(j, i)
                     : static_cast<size_t>(canvas_.row(i)) * canvas_.width() + canvas_.column(j);
        putpixel(j, i, bytes[k]);
      }
    }
  }

  // Scrolls the view, if need be, so that it shows the text's end and its
  // rows, as far as the view holds them; tells whether it scrolled.
  bool follow() {
    const auto along = [](uint32_t& begin, uint32_t first, uint32_t last, int shown) {
      const uint32_t was = begin;
      if (last >= begin + static_cast<uint32_t>(shown)) begin = last - shown + 1;
      if (first < begin && last - first < static_cast<uint32_t>(shown)) begin = first;
      return begin != was;
    };
    const uint32_t end = column_ + static_cast<uint32_t>(std::max(textwidth(text_) - 1, 0));
    const uint32_t lastrow = row_ + static_cast<uint32_t>(std::max(textheight(text_) - 1, 0));
    const bool across = along(canvas_.xbegin, column_, std::min(end, canvas_.width() - 1),
                              canvas_.pictureextent(canvas_.right - canvas_.left));
    const bool down = along(canvas_.ybegin, row_, std::min(lastrow, canvas_.height() - 1),
                            canvas_.pictureextent(canvas_.bottom - canvas_.top));
    follows_ = follows_ || across || down;
    return across || down;
  }

  // Shows every surface pixel the text has covered so far where the view
  // shows it.
  void showsurface() const {
    const ViewWindow view(canvas_);
    for (int i = 0; i <= extenty_; i++) {
      for (int j = 0; j <= extentx_ && j < SCREEN_WIDTH; j++) {
        if (!inpicture(j, i)) continue;
        const uint32_t c = column_ + static_cast<uint32_t>(j);
        const uint32_t r = row_ + static_cast<uint32_t>(i);
        if (view.shows(c, r)) view.show(c, r, surface_->pixels[i][j]);
      }
    }
  }

  Canvas& canvas_;
  const int color_;
  // Where the text is drawn: the pressed point at 1x, the surface's corner
  // zoomed, whose picture pixel is (column_, row_).
  int x_ = 0;
  int y_ = 0;
  uint32_t column_ = 0;
  uint32_t row_ = 0;
  // The picture from (column_, row_) while zoomed; none at 1x.
  std::unique_ptr<Screen> surface_;
  // The surface's part that the text has covered, and whether the view has
  // scrolled since the scroll bars were last told.
  int extentx_ = 0;
  int extenty_ = 0;
  bool follows_ = false;
  char text_[TEXT_CAPACITY + 1] = {};
  int current_ = 0;
  int fontsize_ = 1;
  int fontstyle_ = 0;
};

}  // namespace

void Canvas::writetext(int x, int y, int color) {
  TextEntry entry(*this, topicture(x, y), color);
  setcolor(color);
  entry.usestyle();
  hidemouse();
  for (;;) {
    const int k = getch();
    if (k == KEY_ESCAPE) break;
    if (k == KEY_ENTER) {
      entry.commit();
      break;
    }
    const int scan = k == KEY_EXTENDED ? getch() : 0;
    entry.drawn([&] {
      if (k == KEY_BACKSPACE) {
        entry.backspace();
      } else if (k == KEY_EXTENDED) {
        entry.extended(scan);
      } else {
        entry.append(k);
      }
      entry.refresh();
    });
  }
  // Only keys count while the text is typed, so clicks made meanwhile are
  // not acted on afterwards either.
  dropclicks();
  display();
  showmouse();
  settextstyle(0, HORIZONTAL, 1);
}
