#pragma once

#include <cstdint>

// The mouse driver services. The pointer starts hidden after initmouse; it is
// on screen exactly when the hide counter is 0.
int initmouse();
void showmouse();
void hidemouse();
void mouse_status(int* x, int* y, int* b);
void changecursor(const uint16_t* shape, int x, int y);

// Polls as mouse_status does but leaves the next button change queued, so a
// loop that waits for any change of the mouse and returns because of a press
// or a release leaves it to the loop that polls next. Returns whether a
// button change is waiting.
bool mouse_moves(int* x, int* y, int* b);

// Shows the pointer however often it was hidden and returns how often, the
// number of hidemouse calls that puts the counter back: a box that waits for
// a click shows the pointer even when its caller had hidden it.
int revealmouse();

// Drops the button changes that came while a loop read only keys: the next
// poll starts from the pointer and the buttons as they are, and no press made
// meanwhile is acted on later.
void dropclicks();
