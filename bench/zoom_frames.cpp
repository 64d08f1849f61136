// The time from a zoom key or a wheel notch to the finished frame in the
// window, and the frames shown before it, seen from outside as a user sees
// them: a client of the same X server starts the program on a picture, sends
// it keys and notches through the XTest extension, and reads the pixels of
// its window as fast as it can, keeping each frame that differs from the one
// before. The frame that stays once the window has been still for a while is
// the finished one; any other frame shown after the input is half drawn. Run
// on an X server of its own (a virtual one: Xvfb), with the screen no larger
// than 1279 x 959, so that the window opens at scale 1.
//
//   zoom-frames PROGRAM PICTURE
//
// steps with "-" from 1x down to the lowest level and with "=" up to 32x, a
// notch of the wheel at each level, and prints for each input the
// milliseconds to its finished frame and the frames shown before it.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "xwindow.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
// The window is still when no frame has changed for this long.
constexpr double STILL_MS = 300;
// The picture is taken as loaded once the window has been still this long.
constexpr double LOADED_MS = 3000;
// The view's centre, where the pointer rests.
constexpr int CENTRE_X = 337;
constexpr int CENTRE_Y = 233;
// The lowest level of a 16,000-pixel side: 1/64.
constexpr int LEVELS_BELOW = 6;
constexpr int LEVELS_ABOVE = 5;

double since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

using Frame = std::vector<char>;

// The window's pixels as the server gives them, or an empty frame when it
// cannot be read.
Frame grab(Display* display, Window window) {
  XImage* image = XGetImage(display, window, 0, 0, WIDTH, HEIGHT, AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  const char* bytes = image->data;
  Frame frame(bytes, bytes + static_cast<size_t>(image->bytes_per_line) * HEIGHT);
  XDestroyImage(image);
  return frame;
}

// The frames the window shows after an input, each with the time it was
// first seen, until the window has been still for STILL_MS.
struct Shown {
  Frame frame;
  double ms;
};

std::vector<Shown> watch(Display* display, Window window, Clock::time_point start, Frame last,
                         double still = STILL_MS) {
  std::vector<Shown> shown;
  double changed = 0;
  while (since(start) - changed < still) {
    Frame now = grab(display, window);
    if (now.empty() || now == last) continue;
    changed = since(start);
    shown.push_back({now, changed});
    last = std::move(now);
  }
  return shown;
}

// Waits until the window has been still for `still` ms.
void settle(Display* display, Window window, double still = STILL_MS) {
  watch(display, window, Clock::now(), grab(display, window), still);
}

void presskey(Display* display, KeySym sym) {
  const KeyCode code = XKeysymToKeycode(display, sym);
  XTestFakeKeyEvent(display, code, True, 0);
  XTestFakeKeyEvent(display, code, False, 0);
  XFlush(display);
}

void notch(Display* display, unsigned int button) {
  XTestFakeButtonEvent(display, button, True, 0);
  XTestFakeButtonEvent(display, button, False, 0);
  XFlush(display);
}

struct Figures {
  double worst = 0;
  int halfdrawn = 0;
};

// Sends one input and prints what followed it.
void measure(Display* display, Window window, const char* name, KeySym key, unsigned int button,
             Figures& figures) {
  settle(display, window);
  // The frame before is taken first, so that a finished frame that comes
  // quickly is not taken for it.
  Frame before = grab(display, window);
  const Clock::time_point start = Clock::now();
  if (key != 0) presskey(display, key);
  if (button != 0) notch(display, button);
  const std::vector<Shown> shown = watch(display, window, start, std::move(before));
  if (shown.empty()) {
    std::printf("%-12s no frame\n", name);
    return;
  }
  // The finished frame is the last one; the time is when it was first seen.
  const Frame& finished = shown.back().frame;
  double ms = shown.back().ms;
  int earlier = 0;
  for (const Shown& s : shown) {
    if (s.frame == finished) {
      ms = s.ms;
      break;
    }
    ++earlier;
  }
  std::printf("%-12s %6.1f ms to the finished frame, %d frame%s before it\n", name, ms, earlier,
              earlier == 1 ? "" : "s");
  figures.worst = std::max(figures.worst, ms);
  figures.halfdrawn += earlier;
}

// The main screen with the picture loaded: the logo passed with a key, then
// the window still again.
Window start(Display* display, pid_t& pid, const char* program, const char* picture) {
  char* argv[] = {const_cast<char*>(program), const_cast<char*>(picture), nullptr};
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return 0;
  Window window = 0;
  const Clock::time_point begun = Clock::now();
  while (window == 0 && since(begun) < 10000) {
    window = findpixra(display);
    usleep(1000);
  }
  if (window == 0) return 0;
  settle(display, window);
  presskey(display, XK_space);
  XTestFakeMotionEvent(display, -1, CENTRE_X, CENTRE_Y, 0);
  XFlush(display);
  // The picture is read after the main screen is drawn, with pauses in the
  // progress it shows.
  settle(display, window, LOADED_MS);
  return window;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zoom-frames PROGRAM PICTURE\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "zoom-frames: no X display\n");
    return 1;
  }
  XSetErrorHandler(ignorexerror);
  const std::string program = std::filesystem::absolute(argv[1]).string();
  const std::string picture = std::filesystem::absolute(argv[2]).string();
  // The program keeps its swap files in the current directory.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "pixra-zoom-frames";
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  pid_t pid = -1;
  const Window window = start(display, pid, program.c_str(), picture.c_str());
  if (window == 0) {
    std::fprintf(stderr, "zoom-frames: the window did not come up\n");
    return 1;
  }
  Figures figures;
  const auto level = [&figures, display, window](const char* name, KeySym key) {
    measure(display, window, name, key, 0, figures);
    measure(display, window, "  notch", 0, 5, figures);
  };
  measure(display, window, "1x notch", 0, 5, figures);
  for (int i = 1; i <= LEVELS_BELOW; ++i)
    level(("-> 1/" + std::to_string(1 << i)).c_str(), XK_minus);
  for (int i = LEVELS_BELOW - 1; i >= 0; --i) {
    level((i == 0 ? std::string("-> 1x") : "-> 1/" + std::to_string(1 << i)).c_str(), XK_equal);
  }
  for (int i = 1; i <= LEVELS_ABOVE; ++i)
    level(("-> " + std::to_string(1 << i) + "x").c_str(), XK_equal);
  std::printf("worst %.1f ms, %d half-drawn frames in all\n", figures.worst, figures.halfdrawn);
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XCloseDisplay(display);
  return 0;
}
