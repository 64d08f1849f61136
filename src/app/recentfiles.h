#pragma once

#include <string>

// Adds the picture file at `path` (absolute, or from the current directory)
// to the desktop's list of recently used files, the freedesktop
// recently-used.xbel in the user's data directory ($XDG_DATA_HOME, else
// ~/.local/share), so that file managers and launchers offer it again. The
// list is a convenience of the desktop: a failure leaves it as it was and
// is not reported, and a list that cannot be read is never written over.
void addrecentfile(const std::string& path);
