#pragma once

#include <string>

// Confines every later write of this process to the tree under `dir`
// (Landlock): the soak clicks its way through the file chooser at random and
// may save anywhere it can reach. False, with the reason in `why`, when the
// kernel cannot confine it.
bool confinewrites(const std::string& dir, std::string& why);
