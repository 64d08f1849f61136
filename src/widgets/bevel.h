#pragma once

// The three-dimensional look of every control: stateless drawing straight to
// the screen. Callers hide the pointer and set their own colours.

// The visual state `pressed` of the primitives below and of a control's
// display(int): raised, sunken, highlighted, or a title strip.
enum Look { LOOK_NORMAL, LOOK_PRESSED, LOOK_HIGHLIGHTED, LOOK_TITLE };

// A bevelled panel with a light grey face.
void drawbutton(int left, int top, int right, int bottom, int pressed);

// A sunken white field for text entry and lists.
void drawinputbox(int left, int top, int right, int bottom);

// The sixteen-colour palette grid, 2 columns by 8 rows of 20 x 20 swatches,
// with its top-left corner at (x, y).
void drawcolorbox(int x, int y);

// A bevel with `text` centred in it; a negative right or bottom fits the box
// to the text. Nothing is drawn when the text does not fit.
void drawtextbutton(const char* text, int left, int top, int right, int bottom, int pressed);

// A bevel with a picture (a getimage save area) in its interior; state 2
// shows the picture with inverted colours.
void drawimagebutton(const void* bitmap, int left, int top, int right, int bottom, int pressed);

// Inverts the colours of the rectangle's outline; a second call restores it.
void inverserectangle(int left, int top, int right, int bottom);
