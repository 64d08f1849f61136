#pragma once

#include <cstdint>

// The mouse driver services. The pointer starts hidden after initmouse; it is
// on screen exactly when the hide counter is 0.
int initmouse();
void showmouse();
void hidemouse();
void mouse_status(int* x, int* y, int* b);
void changecursor(const uint16_t* shape, int x, int y);
