#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Starts the program `argv` with the library `library` preloaded
// (LD_PRELOAD) and the test's own environment, in which the entries of
// `given` ("NAME=value") take the place of those of the same names. The
// sanitizers' runtime, which would ask to be loaded before the library, is
// told not to. The child's process id, or -1 when it could not start.
pid_t spawnpreloaded(const std::string& library, const std::vector<std::string>& argv,
                     const std::vector<std::string>& given);
