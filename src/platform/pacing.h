#pragma once

// Keeps the window alive and the frame fresh while the program polls in
// tight loops: every poll pumps the backend and presents the frame when the
// screen or the pointer changed, at most about 60 times a second.

// One poll of the input: pumps the backend and refreshes the display.
void pollinput(bool wantkey);

// Presents the frame if it changed and the last present is old enough.
void refreshdisplay();

// Called by drawing code for its pixel writes (one call may count many): a
// cheap counter that every few thousand writes keeps the window alive and
// presents, so long drawing is seen progressing.
void drawtick(int pixels = 1);

// Waits `ms` milliseconds, pumping events and presenting meanwhile.
void delay(int ms);

// Forgets what was presented and the poll history (tests, start of a run).
void resetpacing();

// Milliseconds since an arbitrary start, from the backend's clock.
unsigned long long clockms();
