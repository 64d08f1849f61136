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
// The text is drawn in picture pixels, at the picture positions (see
// Canvas::topicture). At 1x those are the screen points; zoomed in, the tool
// draws on a surface of its own that holds the view in picture pixels, and
// shows it zoomed after each key, so that what is committed is the text in
// picture pixels.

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
  TextEntry(Canvas& canvas, Point at) : canvas_(canvas), x_(at.x), y_(at.y) {
    if (canvas.zoom() == 1) return;
    surface_ = std::make_unique<Screen>();
    const ViewWindow view(canvas);
    const uint8_t* bytes = canvas.buffer->data();
    for (uint32_t r = view.row0; r < view.row1; r++) {
      for (uint32_t c = view.col0; c < view.col1; c++) {
        const Point p = canvas.position(c, r);
        if (onsurface(p)) surface_->pixels[p.y][p.x] = bytes[r * canvas.width + c] & 15;
      }
    }
  }

  // Runs `edit`, which draws at picture positions, and shows what it drew.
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
    const ViewWindow view(canvas_);
    for (uint32_t r = view.row0; r < view.row1; r++) {
      for (uint32_t c = view.col0; c < view.col1; c++) {
        const Point p = canvas_.position(c, r);
        if (onsurface(p)) view.show(c, r, surface_->pixels[p.y][p.x]);
      }
    }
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
    while (!canvas_.shows(x_ + textwidth(text_), y_) && current_ > 0) {
      text_[--current_] = '\0';
    }
    if (!fits(DRAW_ROOM)) return;
    restorebox();
    outtextxy(x_, y_, text_);
  }

  // The text's area on the screen, text and background alike, and one
  // column more, becomes picture pixels where it shows the picture.
  void commit() {
    const int right = x_ + textwidth(text_);
    const int bottom = boxbottom();
    for (int i = y_; i <= bottom; i++) {
      for (int j = x_; j <= right; j++) {
        if (!canvas_.shows(j, i)) continue;
        const int value = surface_ ? surface_->pixels[i][j] : getpixel(j, i);
        canvas_.setpixel(j - canvas_.left, i - canvas_.top, value);
      }
    }
  }

  void usestyle() const { settextstyle(fontstyle_, HORIZONTAL, fontsize_); }

 private:
  // The room is screen rows below the text: zoomed in, the picture rows
  // that cover them, so that the few rows a deep zoom shows still take text.
  bool fits(int room) const {
    const int m = canvas_.zoom();
    return canvas_.shows(x_ + textwidth(text_), y_ + textheight(text_) + (room + m - 1) / m);
  }

  int boxbottom() const { return y_ + textheight(text_) + BOX_EXTRA_ROWS - 1; }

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

  // Puts back the picture under the text's box where the view shows it.
  void restorebox() const {
    const int right = x_ + textwidth(text_) - 1;
    const int bottom = boxbottom();
    const uint8_t* bytes = canvas_.buffer->data();
    for (int i = y_; i <= bottom; i++) {
      for (int j = x_; j <= right; j++) {
        if (!canvas_.shows(j, i)) continue;
        putpixel(j, i, bytes[canvas_.row(i) * canvas_.width + canvas_.column(j)]);
      }
    }
  }

  static bool onsurface(Point p) {
    return p.x >= 0 && p.x < SCREEN_WIDTH && p.y >= 0 && p.y < SCREEN_HEIGHT;
  }

  Canvas& canvas_;
  const int x_;
  const int y_;
  // The view in picture pixels while zoomed in; none at 1x.
  std::unique_ptr<Screen> surface_;
  char text_[TEXT_CAPACITY + 1] = {};
  int current_ = 0;
  int fontsize_ = 1;
  int fontstyle_ = 0;
};

}  // namespace

void Canvas::writetext(int x, int y, int color) {
  TextEntry entry(*this, topicture(x, y));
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
