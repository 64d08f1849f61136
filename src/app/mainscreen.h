#pragma once

#include <string>

class Canvas;
struct MainScreen;

// Builds and draws the main screen, opens `picture` when one is named (an
// absolute path), runs passes of the main loop while `con` is nonzero, then
// destroys the screen's objects in the reverse order of their construction.
void runmainscreen(const std::string& picture);

// The canvas of the main screen while it runs, else nullptr (tests), and the
// whole screen, for tests that call the steps the keys call.
const Canvas* runningcanvas();
MainScreen* runningscreen();
