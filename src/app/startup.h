#pragma once

#include <memory>

#include "app/tooltable.h"

// The tool pictures by tool number: 20 x 20 screen save areas in the form
// getimage fills and putimage restores, held from initialise to deinitialise.
// The tool buttons only point to them.
extern std::unique_ptr<unsigned char[]> ToolPictures[TOOL_COUNT];

// Reads the tool pictures through a small canvas in the screen corner under
// "Loading... ", records the start-up directory in CURDIR and shows the logo
// in its white-framed screen. Called once, right after graphics mode starts.
void initialise();

// Releases the tool pictures.
void deinitialise();
