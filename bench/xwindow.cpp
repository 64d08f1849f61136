#include "xwindow.h"

#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

int ignorexerror(Display*, XErrorEvent*) {
  return 0;
}

namespace {

// The frame of the logo screen: a white rectangle whose left side is screen
// column 1; row 240 lies on it and on nothing white before the logo.
constexpr int FRAME_X = 1;
constexpr int FRAME_Y = 240;
constexpr unsigned long WHITE = 0xFFFFFF;

bool namedpixra(Display* display, Window window) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) == 0 || name == nullptr) return false;
  // "Pixra" until the main screen names the picture and the zoom before it.
  const size_t length = std::strlen(name);
  const bool found = std::strcmp(name, "Pixra") == 0 ||
                     (length > 8 && std::strcmp(name + length - 8, " - Pixra") == 0);
  XFree(name);
  return found;
}

}  // namespace

namespace {

// The window named as the program's among `parent` and its children to the
// depth given.
Window findnamed(Display* display, Window parent, int depth) {
  if (namedpixra(display, parent)) return parent;
  Window root = 0;
  Window up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (depth == 0 || XQueryTree(display, parent, &root, &up, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    found = findnamed(display, children[i], depth - 1);
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

// A window manager puts the window into a frame of its own.
Window findpixra(Display* display) {
  return findnamed(display, DefaultRootWindow(display), 2);
}

bool showslogo(Display* display, Window& window) {
  XImage* image = XGetImage(display, window, FRAME_X, FRAME_Y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) {
    window = 0;
    return false;
  }
  const bool white = (XGetPixel(image, 0, 0) & 0xFFFFFF) == WHITE;
  XDestroyImage(image);
  return white;
}

Display* openbenchdisplay(const char* name) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "%s: no X display\n", name);
    return nullptr;
  }
  XSetErrorHandler(ignorexerror);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / (std::string("pixra-") + name);
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  return display;
}

bool readprograms(int argc, char** argv, const char* option, int least, int& number,
                  std::vector<std::string>& programs) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], option) == 0 && i + 1 < argc) {
      number = std::max(least, std::atoi(argv[++i]));
    } else {
      programs.push_back(std::filesystem::absolute(argv[i]).string());
    }
  }
  return !programs.empty();
}

BenchProgram::BenchProgram(Display* display, const char* program) : display_(display) {
  for (int i = 0; i < 10000 && findpixra(display) != 0; ++i) usleep(200);
  char* argv[] = {const_cast<char*>(program), nullptr};
  if (posix_spawn(&pid_, program, nullptr, nullptr, argv, environ) != 0) pid_ = -1;
}

BenchProgram::~BenchProgram() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

Window BenchProgram::logo() {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  Window window = 0;
  while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
    if (window == 0) window = findpixra(display_);
    if (window != 0 && showslogo(display_, window)) return window;
    usleep(1000);
  }
  return 0;
}
