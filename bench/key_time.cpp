// The time from a key to its answer on the screen, seen from outside as a
// user sees it: a client of the same X server starts the program, brings it
// into the file chooser (OPEN) and then into the text tool, and in each types
// as a user does, an "x" and a Backspace in turn with a pause between them in
// which the program rests, through the XTEST extension. After each key it
// reads the pixels of the chooser's field or of the typed text until they
// show the key's answer. Run on an X server of its own (a virtual one: Xvfb),
// with the screen no larger than 1279 x 959, so that the window opens at
// scale 1.
//
//   key-time [--keys N] PROGRAM...
//
// prints, for each program and place, the median, the 90th percentile and
// the longest time from a key to its answer, in milliseconds, how many keys
// took longer than a frame (16 ms), and how many were not seen within a
// second.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "xwindow.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double FRAME_MS = 16;
constexpr double GIVE_UP_MS = 1000;

struct Rect {
  int x, y, w, h;
};

// The file chooser's field where OPEN puts it; the text tool's button, the
// point where the text is typed and the text's area.
constexpr Rect FIELD = {160, 290, 281, 21};
constexpr int TEXT_TOOL_X = 36;
constexpr int TEXT_TOOL_Y = 354;
constexpr int TEXT_X = 200;
constexpr int TEXT_Y = 200;
constexpr Rect TYPED = {TEXT_X, TEXT_Y, 32, 12};
// Where the pointer waits: on the picture, clear of the chooser and of the
// text.
constexpr int REST_X = 560;
constexpr int REST_Y = 300;

double since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void pause(int ms) {
  usleep(static_cast<useconds_t>(ms) * 1000);
}

// The program in its window, driven through XTEST.
class Session {
 public:
  Session(Display* display, const char* program) : display_(display), program_(display, program) {}

  // Waits for the logo; false when it does not come within ten seconds.
  bool started() {
    window_ = program_.logo();
    return window_ != 0;
  }

  void moveto(int x, int y) {
    int rx = 0, ry = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(display_, -1, rx, ry, CurrentTime);
    XFlush(display_);
  }

  void click(int x, int y) {
    moveto(x, y);
    pause(50);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
  }

  // A key pressed and let go at once, with `modifier` held if not 0.
  void tap(KeySym sym, KeySym modifier = 0) {
    if (modifier != 0) XTestFakeKeyEvent(display_, code(modifier), True, CurrentTime);
    XTestFakeKeyEvent(display_, code(sym), True, CurrentTime);
    XTestFakeKeyEvent(display_, code(sym), False, CurrentTime);
    if (modifier != 0) XTestFakeKeyEvent(display_, code(modifier), False, CurrentTime);
    XFlush(display_);
  }

  // The pointer moved by a pixel and back: input that makes every waiting
  // loop take a pass.
  void wiggle() {
    moveto(REST_X + 1, REST_Y);
    pause(20);
    moveto(REST_X, REST_Y);
  }

  std::string pixels(Rect r) {
    XImage* image = XGetImage(display_, window_, r.x, r.y, static_cast<unsigned>(r.w),
                              static_cast<unsigned>(r.h), AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    std::string bytes;
    for (int y = 0; y < r.h; ++y) {
      for (int x = 0; x < r.w; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y) & 0xFFFFFF;
        bytes.append(reinterpret_cast<const char*>(&pixel), sizeof pixel);
      }
    }
    XDestroyImage(image);
    return bytes;
  }

  // Milliseconds from the key to `area` showing `answer`, or a negative
  // number when it does not within GIVE_UP_MS.
  double keytime(KeySym sym, Rect area, const std::string& answer) {
    const Clock::time_point start = Clock::now();
    tap(sym);
    for (;;) {
      const bool shown = pixels(area) == answer;
      const double ms = since(start);
      if (shown) return ms;
      if (ms > GIVE_UP_MS) return -1;
    }
  }

 private:
  KeyCode code(KeySym sym) { return XKeysymToKeycode(display_, sym); }

  Display* display_;
  BenchProgram program_;
  Window window_ = 0;
};

struct Figures {
  std::vector<double> times;
  int unseen = 0;
  // Whether the key changes the area at all (else the place was not reached).
  bool changes = true;
};

// The area as `sym` leaves it, brought to the screen by a move of the
// pointer.
std::string answer(Session& session, Rect area, KeySym sym) {
  session.tap(sym);
  pause(100);
  session.wiggle();
  pause(300);
  return session.pixels(area);
}

// Types "x" and Backspace in turn, `keys` of them, each after a pause of
// 150 to 450 ms. The area's two looks, with the "x" and without it, are
// taken first.
Figures typekeys(Session& session, Rect area, int keys) {
  // The chooser's first key replaces the field's start pattern.
  answer(session, area, XK_x);
  const std::string without = answer(session, area, XK_BackSpace);
  const std::string with = answer(session, area, XK_x);
  answer(session, area, XK_BackSpace);
  Figures f;
  f.changes = with != without;
  if (!f.changes) return f;
  std::minstd_rand pauses(32);
  for (int i = 0; i < keys; ++i) {
    pause(150 + static_cast<int>(pauses() % 300));
    const bool letter = i % 2 == 0;
    const double ms = session.keytime(letter ? XK_x : XK_BackSpace, area, letter ? with : without);
    if (ms < 0) {
      ++f.unseen;
      // The answer is brought to the screen, so the next key starts from it.
      session.wiggle();
      pause(100);
    } else {
      f.times.push_back(ms);
    }
  }
  return f;
}

void report(const char* place, Figures f) {
  std::sort(f.times.begin(), f.times.end());
  if (!f.changes) {
    std::printf("  %-12s not reached: a key changes nothing there\n", place);
    return;
  }
  const size_t n = f.times.size();
  const auto over =
      std::count_if(f.times.begin(), f.times.end(), [](double t) { return t > FRAME_MS; });
  if (n == 0) {
    std::printf("  %-12s no key seen within %.0f ms (%d keys)\n", place, GIVE_UP_MS, f.unseen);
    return;
  }
  std::printf(
      "  %-12s median %5.1f ms, 90th percentile %5.1f ms, longest %6.1f ms; over a frame %zu, "
      "not seen within %.0f ms %d of %zu keys\n",
      place, f.times[n / 2], f.times[std::min(n - 1, n * 9 / 10)], f.times[n - 1],
      static_cast<size_t>(over), GIVE_UP_MS, f.unseen, n + static_cast<size_t>(f.unseen));
}

bool measure(Display* display, const std::string& program, int keys) {
  Session session(display, program.c_str());
  if (!session.started()) {
    std::fprintf(stderr, "key-time: %s did not show its logo\n", program.c_str());
    return false;
  }
  session.moveto(REST_X, REST_Y);
  pause(200);
  session.tap(XK_space);
  pause(1500);
  session.tap(XK_f, XK_Alt_L);
  pause(800);
  session.tap(XK_o);
  pause(800);
  std::printf("%s\n", program.c_str());
  report("file chooser", typekeys(session, FIELD, keys));
  session.tap(XK_Escape);
  pause(800);
  session.click(TEXT_TOOL_X, TEXT_TOOL_Y);
  pause(300);
  session.click(TEXT_X, TEXT_Y);
  pause(300);
  session.moveto(REST_X, REST_Y);
  pause(300);
  report("text tool", typekeys(session, TYPED, keys));
  session.tap(XK_Escape);
  pause(300);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int keys = 40;
  std::vector<std::string> programs;
  if (!readprograms(argc, argv, "--keys", 2, keys, programs)) {
    std::fprintf(stderr, "usage: key-time [--keys N] PROGRAM...\n");
    return 2;
  }
  Display* display = openbenchdisplay("key-time");
  if (display == nullptr) return 1;
  bool ok = true;
  for (const std::string& program : programs) ok = measure(display, program, keys) && ok;
  XCloseDisplay(display);
  return ok ? 0 : 1;
}
