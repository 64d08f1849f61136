#pragma once

// The ways out of the program that do not return to main: closing the window
// (and SIGINT/SIGTERM) end it as EXIT does, and "ERROR:MEMORY" ends it at
// once. Cleanup functions run on the first; the second leaves everything.

using CleanupFunction = void (*)();

// Registers a function to run before a quit; it must be safe to run twice.
void addcleanup(CleanupFunction fn);

// Runs the cleanups and ends the process with `status`.
[[noreturn]] void quitprogram(int status);

// Writes "ERROR:MEMORY" to the standard output and ends with status 1 at once.
[[noreturn]] void memoryerror();
