#pragma once

#include <cstdint>

#include "platform/palette.h"

// The frame that the display shows: the video memory's colour indexes turned
// into colours, with the mouse pointer over them. Two palettes compose it:
// the picture's colours for the pixels that show the picture or its colours
// (the areas below), the VGA colours for everything else, the pointer
// included. Areas and covers are rectangles, so whatever draws inside them,
// and however, is shown in the right palette.

// The colours that the picture areas show; the VGA colours until set.
void setpicturepalette(const Palette& colors);
const Palette& picturepalette();

// The places of the screen that show the picture or its colours. The
// swatch of a box that edits a colour shows over the covers, the box's own
// among them; the others under them.
enum class PictureArea { VIEW, COLOR_CELLS, COLOR1, COLOR2, SWATCH, COUNT };

// Area `area` is the rectangle from (left, top) to (right, bottom),
// inclusive, in which the pixels of the indexes in `indexes` (bit i for
// index i) show the picture's colours. A rectangle with no pixels takes the
// area away.
void setpicturearea(PictureArea area, int left, int top, int right, int bottom,
                    uint16_t indexes = 0xFFFF);

// While one lives, its rectangle shows the VGA colours over any picture area:
// for a menu or a box drawn over the view. Covers nest; the last made is on top.
class FrameCover {
 public:
  FrameCover(int left, int top, int right, int bottom);
  ~FrameCover();
  FrameCover(const FrameCover&) = delete;
  FrameCover& operator=(const FrameCover&) = delete;
};

// The pixels of the view drawn to stand out from the picture under them: the
// previews drawn by inversion (index 15 - c over index c), the grid and the
// resize handle. Each shows its index in the picture's colour where that lies far
// enough from the colour of the inverse index, else in black or white,
// whichever lies farther; with the VGA colours that is the index's own
// colour everywhere. An inversion drawn twice is gone, so togglemarks
// serves the drawing and the erasing alike; a view drawn anew clears them.
void togglemarks(int left, int top, int right, int bottom);
void setmarks(int left, int top, int right, int bottom);
// Marks every `step`-th pixel of row y from `first` to `last`: a grid's
// columns.
void setmarksevery(int y, int first, int last, int step);
void clearmarks(int left, int top, int right, int bottom);

// Fills `rgb` (640 x 480) with the screen in its two palettes and, when the
// pointer is shown, the pointer at the mouse position.
void composeframe(uint32_t* rgb);

// Back to the VGA colours with no area and no cover.
void resetframe();
