#pragma once

#include <string>

// The program from start to end: graphics, the tool pictures and the logo,
// the mouse (or the failure exit without one), the opening wipe, the main
// screen, the picture named on the command line when there is one (opened as
// OPEN opens a file), the main loop, and the shutdown. Returns the exit
// status: 0 after a normal end, 1 when no mouse was found.
int pixramain(const std::string& picture = {});
