#pragma once

#include <functional>
#include <thread>

// Starts `job` on `thread` with every signal blocked, so that a signal sent
// to the program is taken by the main thread: there the clean-up of the
// program's files runs in step with the code that makes them, whereas on
// another thread it could miss a file just being made or a write in place
// just being put back. False when no thread can be had, `job` not run.
bool startquietly(std::thread& thread, std::function<void()> job);
