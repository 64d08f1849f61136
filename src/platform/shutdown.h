#pragma once

// The ways out of the program that do not return to main: closing the window
// ends it as EXIT does, a signal that ends a process by default ends it by
// that signal, and "ERROR:MEMORY" ends it at once. The cleanups run on every
// way out but the last: on a quit, on any exit of the process (also one that
// a library makes, as Xlib does when the display is lost) and on a signal.

using CleanupFunction = void (*)();

// Registers a function to run before the program ends. It must be safe to run
// twice and inside a signal handler (unlink on a fixed table, no allocation).
void addcleanup(CleanupFunction fn);

// Makes every signal whose default action ends the process run the cleanups
// first and then end the process by the same signal, which its parent sees as
// status 128 + the signal's number. A signal the parent ignores stays
// ignored. SIGPIPE and SIGXFSZ are ignored, so that a write to a closed pipe
// or past a file size limit fails and is reported instead of ending the
// program.
void catchendings();

// Runs the cleanups and ends the process with `status`.
[[noreturn]] void quitprogram(int status);

// Writes "ERROR:MEMORY" to the standard output and ends with status 1 at once.
[[noreturn]] void memoryerror();
