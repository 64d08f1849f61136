#pragma once

#include <string>

// Finds a file of the resource directory "pxrbmp": below the current
// directory first, then beside the executable, then in the installed data
// directory. Returns "pxrbmp/<name>" when it is found nowhere, so that opening
// it fails as a missing file does.
std::string resourcepath(const char* name);
