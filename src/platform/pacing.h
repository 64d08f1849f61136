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
// presents once the drawing has gone on for a frame's time since the last
// poll, so long drawing is seen progressing and short drawing only whole.
void drawtick(int pixels = 1);

// Waits `ms` milliseconds, pumping events and presenting meanwhile.
void delay(int ms);

// The nominal time of one pass of a waiting loop: that of a pass of the main
// loop when each of its two polls waited a millisecond for input. A loop that
// counts its passes (the main loop's tips and resting pointer) sleeps through
// those in which nothing is due and counts them as passes of this time each.
constexpr int PASS_MS = 2;
// The shortest time between two presents, about 60 frames a second, and so
// the longest that the answer to an input waits to be seen.
constexpr int FRAME_MS = 16;
// As many passes as a rest may take: for loops that count none.
constexpr int REST_UNTIL_INPUT = 1 << 30;

// The input a waiting loop reads: only that, once queued, ends its rest.
enum class Awaits { ANY, KEYS, MOUSE };

// Sleeps until input arrives or `passes` passes have gone by, after showing
// the latest frame; gives how many whole passes went by (0 when input the
// loop reads, `awaits`, was already waiting). The polls that follow take what
// arrived without waiting.
int restpasses(int passes, Awaits awaits = Awaits::ANY);

// Forgets what was presented and the poll history (tests, start of a run).
void resetpacing();

// Milliseconds since an arbitrary start, from the backend's clock.
unsigned long long clockms();
