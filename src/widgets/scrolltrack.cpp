/*
 * Holds the arithmetic, the drawing and the mouse loop of both scroll bars, with `vertical`
 * choosing the axis. thumblayout splits the track into thumb and travel, thumbposition turns a
 * position into a pixel, and Scroll::drag goes the other way. scrollloop decides once which part
 * was hit, then polls until the buttons are up, while Scroll updates the caller's `current`,
 * redraws and calls `moved`.
 */
#include "widgets/scrolltrack.h"

#include <algorithm>

#include "device/mouse.h"
#include "platform/graphics.h"
#include "platform/pacing.h"
#include "widgets/bevel.h"
#include "widgets/textbutton.h"

namespace {

constexpr int ARROW = 10;
constexpr int MINTHUMB = 5;

// The bar while a mouse button is held on it: its parts, the track, and the
// position that the arrows and the thumb change.
class Scroll {
 public:
  Scroll(const Button& bar, TextButton& back, TextButton& forward, Button& thumb, bool vertical,
         int range, int phrange, int size, int& current, const std::function<void()>& moved)
      : bar_(bar),
        back_(back),
        forward_(forward),
        thumb_(thumb),
        vertical_(vertical),
        range_(range),
        phrange_(phrange),
        size_(size),
        current_(current),
        moved_(moved),
        origin_((vertical ? bar.top : bar.left) + ARROW) {}

  void redraw() {
    hidemouse();
    drawscrollbar(bar_, back_, forward_, &thumb_);
    showmouse();
  }

  // One step of an arrow.
  void step(int delta) {
    // No limit is checked here; scrollloop has already cut delta to what is left.
    current_ += delta;
    place(thumbposition(origin_, phrange_, current_, range_));
    redraw();
    if (moved_) moved_();
  }

  // The thumb, grabbed `grip` pixels from its start, follows the pointer
  // along the track and stays at its ends beyond them.
  void drag(int pointer, int grip) {
    const int was = current_;
    if (origin_ + grip <= pointer && pointer <= origin_ + phrange_ + grip) {
      // The thumb goes to the pointer's own pixel, not to that of the rounded position, so it
      // glides between positions. With origin 10, travel 90, range 45, grip 3 and pointer 53, it
      // stands at 50 and current becomes 20.
      place(pointer - grip);
      // A thumb as long as the track has no travel: it stands at 0.
      current_ =
          phrange_ > 0
              ? static_cast<int>(static_cast<double>(pointer - origin_ - grip) * range_ / phrange_)
              : 0;
    } else if (pointer < origin_ + grip) {
      current_ = 0;
      place(thumbposition(origin_, phrange_, 0, range_));
    } else {
      current_ = range_;
      place(thumbposition(origin_, phrange_, range_, range_));
    }
    redraw();
    // Several pixels can map to one position, so the thumb may be redrawn without a call to
    // `moved`.
    if (current_ != was && moved_) moved_();
  }

 private:
  void place(int p) { placethumb(bar_, thumb_, vertical_, p, size_); }

  const Button& bar_;
  TextButton& back_;
  TextButton& forward_;
  Button& thumb_;
  const bool vertical_;
  const int range_;
  const int phrange_;
  const int size_;
  int& current_;
  const std::function<void()>& moved_;
  const int origin_;
};

// When a held arrow steps: every `passes` passes, or by the clock.
class ArrowClock {
 public:
  // Starting next_ at the present time makes the first due() succeed at once.
  explicit ArrowClock(const ArrowPace& pace) : pace_(pace), next_(clockms()) {}

  // Whether the arrow steps in this pass.
  bool due() {
    // With passes at 3, the arrow steps in passes 3, 6 and 9; passes must not be 0.
    if (pace_.repeatms <= 0) return ++held_ % pace_.passes == 0;
    const unsigned long long now = clockms();
    if (now < next_) return false;
    // Counting from the actual step prevents a burst after a slow redraw. With firstms 300 and
    // repeatms 50, steps fall at about 0, 300 and 350 ms.
    next_ = now + static_cast<unsigned>(held_++ == 0 ? pace_.firstms : pace_.repeatms);
    return true;
  }

 private:
  const ArrowPace& pace_;
  unsigned long long next_;
  int held_ = 0;
};

}  // namespace

void thumblayout(int length, int range, int page, int& size, int& phrange) {
  if (page > 0 ? range <= 0 : length > range) {
    size = 0;
    phrange = length;
    return;
  }
  // The product is widened because it can exceed an int. Length 180, range 30 and page 10 give a
  // thumb of 45 and a travel of 135; without a page, length 180 and range 200 give 160 and 20.
  size = page > 0 ? static_cast<int>(static_cast<long long>(length) * page / (range + page))
                  : 2 * length - range;
  if (size < MINTHUMB) size = MINTHUMB;
  // Taken after the minimum is applied, so that size and travel still add up to the length.
  phrange = length - size;
}

int thumbposition(int origin, int phrange, int v, int range) {
  if (range == 0) return origin;
  // Origin 10, travel 135, v 15 and range 30 give 77.5, cut to pixel 77.
  return static_cast<int>(origin + static_cast<double>(phrange) * v / range);
}

void placethumb(const Button& bar, Button& thumb, bool vertical, int p, int size) {
  if (vertical) {
    thumb.move(bar.left, p, bar.right, p + size);
  } else {
    thumb.move(p, bar.top, p + size, bar.bottom);
  }
}

void drawscrollbar(const Button& bar, TextButton& back, TextButton& forward, Button* thumb) {
  // The parameter `bar` hides the library function of that name, hence the :: in the call below.
  setfillstyle(1, 8);
  ::bar(bar.left, bar.top, bar.right, bar.bottom);
  back.display(LOOK_NORMAL);
  forward.display(LOOK_NORMAL);
  if (thumb != nullptr) thumb->display(LOOK_NORMAL);
}

void scrollloop(const Button& bar, TextButton& back, TextButton& forward, Button& thumb,
                bool vertical, int range, int phrange, int size, int& current,
                const ArrowPace& pace, const std::function<void()>& moved) {
  Scroll scroll(bar, back, forward, thumb, vertical, range, phrange, size, current, moved);
  int mx = 0;
  int my = 0;
  int mb = 0;
  mouse_status(&mx, &my, &mb);
  int px = mx;
  int py = my;
  enum Part { NONE, BACK, FORWARD, THUMB } part = NONE;
  int grip = 0;
  // The part is fixed for the whole hold, so an arrow goes on stepping after the pointer slides
  // off it.
  if (back.iswithin(mx, my) != 0) {
    part = BACK;
  } else if (forward.iswithin(mx, my) != 0) {
    part = FORWARD;
  } else if (thumb.iswithin(mx, my) != 0) {
    part = THUMB;
    grip = vertical ? my - thumb.t() : mx - thumb.l();
  }

  const int last = pace.fits ? range : range + 1;
  ArrowClock arrow(pace);
  while (mb != 0) {
    mouse_status(&mx, &my, &mb);
    // due() counts passes and restarts its timer, so it is asked exactly once per pass, even with
    // current at its limit.
    const bool due = part != THUMB && arrow.due();
    if (part == BACK && current > 0) {
      // With 2 positions left and a step of 5, the step is cut to 2 and ends at 0.
      if (due) scroll.step(-std::min(pace.positions, current));
    } else if (part == FORWARD && current < last) {
      if (due) scroll.step(std::min(pace.positions, last - current));
    } else if (part == THUMB && (mx != px || my != py)) {
      // Only real movement gets here. Converting an unmoved thumb back could lose a position to
      // truncation: pixel 77 in the thumbposition example gives 14, not 15.
      px = mx;
      py = my;
      scroll.drag(vertical ? my : mx, grip);
    }
  }
  scroll.redraw();
}
