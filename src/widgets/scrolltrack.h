#pragma once

#include <functional>

class Button;
class TextButton;

// What the horizontal and the vertical scroll bar share: the thumb's size and
// place along the track, the drawing of the bar and the loop that runs while
// a mouse button is held on it. Positions run from 0 to `range`; the track
// is the bar without its two 10-pixel arrow buttons.

// How a held arrow steps: by `positions` once every `passes` passes of the
// scrolling loop. A bar that `fits` the view (see thumblayout) stops its
// arrows at `range`; else the forward arrow goes on to range + 1. With
// `repeatms`, the steps go by the program's clock instead of the passes: one
// when the arrow is pressed, the next `firstms` later, then one every
// `repeatms`, so that a click steps once.
struct ArrowPace {
  int passes = 1;
  int positions = 1;
  bool fits = false;
  int firstms = 0;
  int repeatms = 0;
};

// The thumb's size and travel for a track of `length` pixels. With `page`
// 0, no thumb (size 0, travel `length`) when the track is longer than the
// range, else a thumb of 2 x length - range pixels, at least 5. With `page`
// the positions that the view shows at a time, the range being what is left
// of the whole beside them, the thumb is the view's share of the track,
// length x page / (range + page) pixels, at least 5, and there is none when
// the range is 0.
void thumblayout(int length, int range, int page, int& size, int& phrange);

// Puts the thumb of `size` pixels at `p` along the bar.
void placethumb(const Button& bar, Button& thumb, bool vertical, int p, int size);

// The first pixel of the thumb for position `v` on a track from `origin`.
// A range of 0 leaves the thumb at the origin.
int thumbposition(int origin, int phrange, int v, int range);

// The dark grey track, both arrows and the thumb if there is one.
void drawscrollbar(const Button& bar, TextButton& back, TextButton& forward, Button* thumb);

// The scrolling loop, along y when `vertical`, else along x. A held arrow
// steps `current` as `pace` says (down to 0, up to range + 1 or range); a
// pointer that grabbed the thumb drags it. Returns with all buttons up and
// the bar drawn. `moved`, when given, is called after each change of
// `current`, once the bar shows it.
void scrollloop(const Button& bar, TextButton& back, TextButton& forward, Button& thumb,
                bool vertical, int range, int phrange, int size, int& current,
                const ArrowPace& pace, const std::function<void()>& moved = {});
