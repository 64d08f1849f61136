#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>
#include <vector>

// What the benchmarks that watch the program's window from another client of
// the same X server share.

// An error handler that ignores every error: reads of the window fail while
// it is not yet on the screen, and a renderer may replace it by another.
int ignorexerror(Display* display, XErrorEvent* error);

// The program's window (a top-level window named "Pixra", or with a name
// ending in " - Pixra", or such a window in a window manager's frame), or 0.
Window findpixra(Display* display);

// Whether the window shows the logo screen; the window is forgotten when it
// cannot be read, since a renderer may replace the first window by another.
bool showslogo(Display* display, Window& window);

// The X display of a benchmark named `name` that starts the program, with
// the error handler above, in a directory of its own under the temporary
// one (the program keeps its swap files in the current directory); null,
// said on the standard error, where there is no display.
Display* openbenchdisplay(const char* name);

// The programs named on the command line, as absolute paths, and the number
// given after `option` (left as it is unless given; at least `least`); false
// when no program is named.
bool readprograms(int argc, char** argv, const char* option, int least, int& number,
                  std::vector<std::string>& programs);

// The program started by a benchmark, once the window of the one before has
// gone, and ended with SIGTERM with the object.
class BenchProgram {
 public:
  BenchProgram(Display* display, const char* program);
  ~BenchProgram();
  BenchProgram(const BenchProgram&) = delete;
  BenchProgram& operator=(const BenchProgram&) = delete;

  // Its window once it shows the logo, or 0 when the logo does not come
  // within ten seconds.
  Window logo();

 private:
  Display* display_;
  pid_t pid_ = -1;
};
