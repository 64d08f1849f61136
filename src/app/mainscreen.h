#pragma once

#include <string>

// Builds and draws the main screen, opens `picture` when one is named (an
// absolute path), runs passes of the main loop while `con` is nonzero, then
// destroys the screen's objects in the reverse order of their construction.
void runmainscreen(const std::string& picture);
