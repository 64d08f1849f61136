#include "widgets/scrolltrack.h"

#include "device/mouse.h"
#include "platform/graphics.h"
#include "widgets/textbutton.h"

namespace {

constexpr int ARROW = 10;
constexpr int MINTHUMB = 5;

void redraw(const Button& bar, TextButton& back, TextButton& forward, Button& thumb) {
  hidemouse();
  drawscrollbar(bar, back, forward, &thumb);
  showmouse();
}

}  // namespace

void thumblayout(int length, int range, int& size, int& phrange) {
  if (length > range) {
    size = 0;
    phrange = length;
    return;
  }
  size = 2 * length - range;
  if (size < MINTHUMB) size = MINTHUMB;
  phrange = length - size;
}

int thumbposition(int origin, int phrange, int v, int range) {
  if (range == 0) return origin;
  return static_cast<int>(origin + static_cast<double>(phrange) * v / range);
}

void drawscrollbar(const Button& bar, TextButton& back, TextButton& forward, Button* thumb) {
  setfillstyle(1, 8);
  ::bar(bar.left, bar.top, bar.right, bar.bottom);
  back.display(0);
  forward.display(0);
  if (thumb != nullptr) thumb->display(0);
}

void scrollloop(const Button& bar, TextButton& back, TextButton& forward, Button& thumb,
                bool vertical, int range, int phrange, int size, int& current) {
  const int origin = (vertical ? bar.top : bar.left) + ARROW;
  auto place = [&](int p) {
    if (vertical) {
      thumb.move(bar.left, p, bar.right, p + size);
    } else {
      thumb.move(p, bar.top, p + size, bar.bottom);
    }
  };

  int mx = 0;
  int my = 0;
  int mb = 0;
  mouse_status(&mx, &my, &mb);
  int px = mx;
  int py = my;
  int part = 0;
  int d = 0;
  if (back.iswithin(mx, my) != 0) {
    part = 1;
  } else if (forward.iswithin(mx, my) != 0) {
    part = 2;
  } else if (thumb.iswithin(mx, my) != 0) {
    part = 3;
    d = vertical ? my - thumb.t() : mx - thumb.l();
  }

  while (mb != 0) {
    mouse_status(&mx, &my, &mb);
    if (part == 1 && current > 0) {
      --current;
      place(thumbposition(origin, phrange, current, range));
      redraw(bar, back, forward, thumb);
    } else if (part == 2 && current <= range) {
      ++current;
      place(thumbposition(origin, phrange, current, range));
      redraw(bar, back, forward, thumb);
    } else if (part == 3 && (mx != px || my != py)) {
      px = mx;
      py = my;
      const int pointer = vertical ? my : mx;
      if (origin + d <= pointer && pointer <= origin + phrange + d) {
        place(pointer - d);
        // A thumb as long as the track has no travel: it stands at 0.
        current =
            phrange > 0
                ? static_cast<int>(static_cast<double>(pointer - origin - d) * range / phrange)
                : 0;
      } else if (pointer < origin + d) {
        current = 0;
        place(thumbposition(origin, phrange, 0, range));
      } else {
        current = range;
        place(thumbposition(origin, phrange, range, range));
      }
      redraw(bar, back, forward, thumb);
    }
  }
  redraw(bar, back, forward, thumb);
}
