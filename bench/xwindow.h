#pragma once

#include <X11/Xlib.h>

// What the benchmarks that watch the program's window from another client of
// the same X server share.

// An error handler that ignores every error: reads of the window fail while
// it is not yet on the screen, and a renderer may replace it by another.
int ignorexerror(Display* display, XErrorEvent* error);

// The program's window (a top-level window named "Pixra", or with a name
// ending in " - Pixra"), or 0.
Window findpixra(Display* display);

// Whether the window shows the logo screen; the window is forgotten when it
// cannot be read, since a renderer may replace the first window by another.
bool showslogo(Display* display, Window& window);
