#pragma once

class Button;
class TextButton;

// What the horizontal and the vertical scroll bar share: the thumb's size and
// place along the track, the drawing of the bar and the loop that runs while
// a mouse button is held on it. Positions run from 0 to `range`; the track
// is the bar without its two 10-pixel arrow buttons.

// The thumb's size and travel for a track of `length` pixels: no thumb (size
// 0, travel `length`) when the track is longer than the range, else a thumb
// of 2 x length - range pixels, at least 5.
void thumblayout(int length, int range, int& size, int& phrange);

// The first pixel of the thumb for position `v` on a track from `origin`.
// A range of 0 leaves the thumb at the origin.
int thumbposition(int origin, int phrange, int v, int range);

// The dark grey track, both arrows and the thumb if there is one.
void drawscrollbar(const Button& bar, TextButton& back, TextButton& forward, Button* thumb);

// The scrolling loop, along y when `vertical`, else along x. A held arrow
// steps `current` once per pass (down to 0, up to range + 1); a pointer that
// grabbed the thumb drags it. Returns with all buttons up and the bar drawn.
void scrollloop(const Button& bar, TextButton& back, TextButton& forward, Button& thumb,
                bool vertical, int range, int phrange, int size, int& current);
