#pragma once

#include "platform/palette.h"

struct MainScreen;

// The picture's colours (its document's palette, the colours of the pixel
// values 0-15 as the screen shows them) and the steps that change them. The
// screen shows a change at once through the frame: the view, the colour
// box's cells and the current colours take the new colours, and no pixel of
// the screen is drawn again for it.

// The picture's colours become `colors`, every pixel keeping its value (the
// picture is recoloured): one undo step named `name`, whose undo the status
// bar tells as "UNDO " and the name. No step when they are the picture's
// colours already.
void recolorpicture(MainScreen& s, const Palette& colors, const char* name);

// Every pixel takes the value of the colour of `colors` nearest to its own
// colour, keeping its value where its colour is as near there as anywhere,
// and `colors` become the picture's: the picture looks the same as far as
// the new colours allow. One undo step named `name`; the view is drawn
// again. No step when they are the picture's colours already.
void remappicture(MainScreen& s, const Palette& colors, const char* name);

// Shows `colors` as the picture's without changing the picture and without
// a step, as a preview; showpicturecolors ends it.
void previewcolors(const Palette& colors);
void showpicturecolors(const MainScreen& s);

// The picture's colours become `colors` and are shown, with no step: for a
// picture put in place whole (a session restored, an undo).
void setpicturecolors(MainScreen& s, const Palette& colors);
