#pragma once

#include <string>

// Finds a file of the resource directory "pxrbmp": below the current
// directory first, then beside the executable, then in the data directory of
// an installed program relative to the executable (<bin>/../share/pixra), then
// in the data directory the program was built for. Returns "pxrbmp/<name>"
// when it is found nowhere, so that opening it fails as a missing file does.
std::string resourcepath(const char* name);

// The same search with the executable's directory given; "" leaves out the
// places relative to the executable.
std::string resourcepath(const char* name, const std::string& exedir);
