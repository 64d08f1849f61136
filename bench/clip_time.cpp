// The time of a 4000 x 4000 picture through the desktop's clipboard, each
// way, with xclip as the other program, seen from outside as a user sees it:
// a client of the same X server starts the program, lets xclip hold a picture
// file, and types Ctrl+V and Ctrl+C into the window through the XTEST
// extension.
//   paste: from Ctrl+V to the status bar's answer, the picture taken from
//          xclip and read as the selection;
//   copy:  from Ctrl+C to the end of `xclip -o` of the selection, which takes
//          it from the program (the files' encoding, the ownership and the
//          transfer); the picture xclip wrote is checked against the one
//          pasted.
// The floor is the same file from one xclip to another. Run on an X server of
// its own (a virtual one: Xvfb), with the screen no larger than 1279 x 959,
// so that the window opens at scale 1.
//
//   clip-time [--rounds N] PROGRAM...
//
// prints, for each program, picture and file type, the median and the
// longest of N rounds (3 unless told) of each way, in milliseconds.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bmp/bmp_codec.h"
#include "files/picturefiles.h"
#include "png/png_codec.h"
#include "xwindow.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t SIDE = 4000;
constexpr double GIVE_UP_MS = 30000;
// The status bar's first field, where the clipboard keys answer.
constexpr int STATUS_X = 2;
constexpr int STATUS_Y = 464;
constexpr int STATUS_W = 470;
constexpr int STATUS_H = 14;
// Where the pointer rests: on the picture, clear of the status bar.
constexpr int REST_X = 560;
constexpr int REST_Y = 300;

double since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void pause(int ms) {
  usleep(static_cast<useconds_t>(ms) * 1000);
}

// Runs `argv` to its end, its output into `out` when given; true when it
// exits with 0.
bool run(const std::vector<std::string>& argv, const char* out = nullptr) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out != nullptr ? out : "/dev/null",
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const bool started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

std::vector<uint8_t> readfile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writefile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Whether two files hold the same picture: the same size and pixels.
bool samepicture(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  Picture pa;
  Picture pb;
  if (decodepicture(a.data(), a.size(), pa) != ReadResult::DONE ||
      decodepicture(b.data(), b.size(), pb) != ReadResult::DONE) {
    return false;
  }
  return pa.width == pb.width && pa.height == pb.height &&
         std::equal(pa.store->data(), pa.store->data() + size_t{pa.width} * pa.height,
                    pb.store->data());
}

// A file held on the clipboard by xclip.
struct Held {
  std::string name;  // the picture and its file's kind
  std::string path;
  const char* type;
};

// The pictures: a drawing (rings of colour, which compresses well) and random
// noise (which does not), each as the program's own PNG, as a 24-bit PNG of
// another program (ImageMagick, where it is there) and as a 4-bit BMP.
std::vector<Held> makepictures() {
  std::vector<Held> held;
  std::vector<uint8_t> pixels(size_t{SIDE} * SIDE);
  uint32_t r = 1;
  for (const char* kind : {"drawing", "noise"}) {
    for (uint32_t y = 0; y < SIDE; ++y) {
      for (uint32_t x = 0; x < SIDE; ++x) {
        r = r * 1103515245U + 12345U;
        const int dx = static_cast<int>(x) - 2000;
        const int dy = static_cast<int>(y) - 2000;
        pixels[size_t{y} * SIDE + x] = static_cast<uint8_t>(
            std::strcmp(kind, "noise") == 0 ? (r >> 16) % 16 : ((dx * dx + dy * dy) / 9000) % 16);
      }
    }
    const std::string base = kind;
    writefile(base + ".png", encodepicture(PNG_FORMAT, pixels.data(), SIDE, SIDE, VGA_PALETTE));
    writefile(base + ".bmp", encodepicture(BMP_FORMAT, pixels.data(), SIDE, SIDE, VGA_PALETTE));
    held.push_back({base + ", Pixra's PNG", base + ".png", "image/png"});
    if (run({"convert", base + ".bmp", "PNG24:" + base + "-rgb.png"})) {
      held.push_back({base + ", 24-bit PNG", base + "-rgb.png", "image/png"});
    }
    held.push_back({base + ", BMP", base + ".bmp", "image/bmp"});
  }
  return held;
}

class Clipboard {
 public:
  explicit Clipboard(Display* display)
      : display_(display), atom_(XInternAtom(display, "CLIPBOARD", False)) {}
  Window owner() { return XGetSelectionOwner(display_, atom_); }
  // Lets xclip hold the file; false when its process did not take the
  // clipboard within GIVE_UP_MS.
  bool hold(const Held& h) {
    const Window before = owner();
    if (!run({"xclip", "-selection", "clipboard", "-t", h.type, "-i", h.path})) return false;
    return changes(before) >= 0;
  }
  // Milliseconds until the owner is another than `before`, or -1.
  double changes(Window before, Clock::time_point start = Clock::now()) {
    while (owner() == before) {
      if (since(start) > GIVE_UP_MS) return -1;
    }
    return since(start);
  }

 private:
  Display* display_;
  Atom atom_;
};

// The program in its window, driven through XTEST.
class Session {
 public:
  Session(Display* display, const char* program) : display_(display), program_(display, program) {}

  // The main screen, the logo passed with a key; false when the logo does
  // not come within ten seconds.
  bool started() {
    window_ = program_.logo();
    if (window_ == 0) return false;
    int rx = 0, ry = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), REST_X, REST_Y, &rx, &ry,
                          &child);
    XTestFakeMotionEvent(display_, -1, rx, ry, CurrentTime);
    tap(XK_space);
    pause(1500);
    window_ = findpixra(display_);
    return window_ != 0;
  }

  // Ctrl and a letter, pressed and let go.
  void ctrl(KeySym sym) {
    XTestFakeKeyEvent(display_, code(XK_Control_L), True, CurrentTime);
    tap(sym);
    XTestFakeKeyEvent(display_, code(XK_Control_L), False, CurrentTime);
    XFlush(display_);
  }

  std::string status() {
    XImage* image =
        XGetImage(display_, window_, STATUS_X, STATUS_Y, STATUS_W, STATUS_H, AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    std::string bytes(image->data, static_cast<size_t>(image->bytes_per_line) * STATUS_H);
    XDestroyImage(image);
    return bytes;
  }

  // Milliseconds from `start` until the status bar shows another text than
  // `before`, or -1.
  double answered(const std::string& before, Clock::time_point start) {
    while (status() == before) {
      if (since(start) > GIVE_UP_MS) return -1;
    }
    return since(start);
  }

 private:
  void tap(KeySym sym) {
    XTestFakeKeyEvent(display_, code(sym), True, CurrentTime);
    XTestFakeKeyEvent(display_, code(sym), False, CurrentTime);
    XFlush(display_);
  }
  KeyCode code(KeySym sym) { return XKeysymToKeycode(display_, sym); }

  Display* display_;
  BenchProgram program_;
  Window window_ = 0;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

double longest(const std::vector<double>& v) {
  return v.empty() ? -1 : *std::max_element(v.begin(), v.end());
}

// The status bar's answer to Ctrl+V while xclip holds text, which is no
// picture.
std::string refusal(Display* display, Session& session) {
  writefile("text", {'t', 'e', 'x', 't'});
  Clipboard clipboard(display);
  const std::string before = session.status();
  if (!clipboard.hold({"text", "text", "UTF8_STRING"})) return before;
  const Clock::time_point start = Clock::now();
  session.ctrl(XK_v);
  session.answered(before, start);
  return session.status();
}

// One round of each way for the file `h`: paste, then copy back, the copy
// taken as the same type; false when a step failed.
bool oneround(Display* display, Session& session, const Held& h, const std::string& refused,
              double& paste, double& copy) {
  Clipboard clipboard(display);
  if (!clipboard.hold(h)) return false;
  const Window xclip = clipboard.owner();
  const std::string before = session.status();
  Clock::time_point start = Clock::now();
  session.ctrl(XK_v);
  paste = session.answered(before, start);
  const std::string taken = session.status();
  if (taken == refused) return false;
  start = Clock::now();
  session.ctrl(XK_c);
  if (clipboard.changes(xclip, start) < 0 || paste < 0) return false;
  if (!run({"xclip", "-selection", "clipboard", "-t", h.type, "-o"}, "out")) return false;
  copy = since(start);
  // The status bar's answer to the copy, so that the next paste changes it.
  session.answered(taken, start);
  return samepicture(readfile("out"), readfile(h.path));
}

// The same file from one xclip to another, and back as the type held.
double xclipfloor(Display* display, const Held& h) {
  Clipboard clipboard(display);
  const Clock::time_point start = Clock::now();
  if (!clipboard.hold(h) || !run({"xclip", "-selection", "clipboard", "-t", h.type, "-o"}, "out")) {
    return -1;
  }
  return since(start);
}

bool measure(Display* display, const std::string& program, const std::vector<Held>& held,
             int rounds) {
  Session session(display, program.c_str());
  if (!session.started()) {
    std::fprintf(stderr, "clip-time: %s did not reach its main screen\n", program.c_str());
    return false;
  }
  // The answer to a clipboard without a picture, which no paste may give.
  const std::string refused = refusal(display, session);
  std::printf("%s\n", program.c_str());
  bool ok = true;
  for (const Held& h : held) {
    std::vector<double> pastes;
    std::vector<double> copies;
    std::vector<double> floors;
    for (int i = 0; i < rounds; ++i) {
      double paste = -1;
      double copy = -1;
      if (!oneround(display, session, h, refused, paste, copy)) {
        std::fprintf(stderr, "clip-time: %s: round %d failed\n", h.name.c_str(), i + 1);
        ok = false;
        break;
      }
      pastes.push_back(paste);
      copies.push_back(copy);
      floors.push_back(xclipfloor(display, h));
    }
    std::printf(
        "  %-20s %8zu bytes: paste %6.1f ms (longest %6.1f), copy %6.1f ms (longest %6.1f); "
        "xclip to xclip %5.1f ms\n",
        h.name.c_str(), std::filesystem::file_size(h.path), median(pastes), longest(pastes),
        median(copies), longest(copies), median(floors));
    std::fflush(stdout);
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 3;
  std::vector<std::string> programs;
  if (!readprograms(argc, argv, "--rounds", 1, rounds, programs)) {
    std::fprintf(stderr, "usage: clip-time [--rounds N] PROGRAM...\n");
    return 2;
  }
  // The pictures are made in the benchmark's directory.
  Display* display = openbenchdisplay("clip-time");
  if (display == nullptr) return 1;
  const std::vector<Held> held = makepictures();
  bool ok = true;
  for (const std::string& program : programs) ok = measure(display, program, held, rounds) && ok;
  // The last xclip keeps the clipboard until another program takes it.
  const Window taker =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False), taker, CurrentTime);
  XSync(display, False);
  XCloseDisplay(display);
  return ok ? 0 : 1;
}
