#include "xwindow.h"

#include <X11/Xutil.h>

#include <cstring>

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

Window findpixra(Display* display) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
    return 0;
  }
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    if (namedpixra(display, children[i])) found = children[i];
  }
  if (children != nullptr) XFree(children);
  return found;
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
