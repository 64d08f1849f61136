// Ctrl+V in the real window on a virtual X server, against owners of the
// clipboard that never hand their picture over: one that leaves the request
// unanswered, and one that starts the incremental transfer and sends no piece.
// The program gives up after its time limit with the status text of a
// clipboard without a picture, and its window answers all the while: the
// pointer, which the program draws in its own frames, follows the mouse.
// The window backend, in this process on the same server, handles the
// clipboard's events without waiting, even those that the display library
// read off the connection on the program's own requests.

#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bmp/bmp_codec.h"
#include "files/picturefiles.h"
#include "platform/backend.h"
#include "platform/palette.h"
#include "sdl/sdl_backend.h"
#include "support/child.h"
#include "support/xserver.h"
// Xlib's macros come after every other header, which they would break.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The window backend in this process opens SDL's X11 video driver, which
// loads libdbus, and libdbus keeps a block for good (scripts/lsan.supp says
// the same for the program): the sanitizer build's leak check passes it
// over.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so";
}

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Far beyond any step of the program, even on a loaded machine: every wait
// ends as soon as its condition holds.
constexpr auto STUCK = 60s;
constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
// The first field of the status bar, in the frame.
constexpr int STATUS_TOP = 464;
constexpr int STATUS_BOTTOM = 478;
constexpr int STATUS_RIGHT = 470;
// Two places on the picture where the pointer is moved in turn.
constexpr int PLACES[2][2] = {{300, 200}, {340, 240}};

int ignoreerror(Display*, XErrorEvent*) {
  return 0;
}

// Whether the program has made its swap files in the current directory, as
// its main screen does.
bool hasswapfiles() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
    if (entry.path().extension() == ".swp") return true;
  }
  return false;
}

// The program's window, named "... Pixra", among `parent` and its children
// to the depth given (a window manager puts it into a frame), or 0.
Window findprogram(Display* display, Window parent, int depth = 2) {
  char* name = nullptr;
  if (XFetchName(display, parent, &name) != 0 && name != nullptr) {
    const size_t length = std::strlen(name);
    const bool named = length >= 5 && std::strcmp(name + length - 5, "Pixra") == 0;
    XFree(name);
    if (named) return parent;
  }
  Window root = 0;
  Window up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (depth == 0 || XQueryTree(display, parent, &root, &up, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    found = findprogram(display, children[i], depth - 1);
  }
  if (children != nullptr) XFree(children);
  return found;
}

// An owner of the clipboard, a client of its own, that takes every request
// and hands nothing over: it leaves the request unanswered, or answers with
// the start of an incremental transfer whose pieces never come.
class StalledOwner {
 public:
  StalledOwner(const std::string& name, bool startsincr)
      : display_(XOpenDisplay(name.c_str())), startsincr_(startsincr) {
    if (display_ == nullptr) return;
    window_ = XCreateSimpleWindow(display_, XDefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display_, XInternAtom(display_, "CLIPBOARD", False), window_, CurrentTime);
    XSync(display_, False);
  }
  ~StalledOwner() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  StalledOwner(const StalledOwner&) = delete;
  StalledOwner& operator=(const StalledOwner&) = delete;

  // Takes the requests that came; whether one has come yet.
  bool asked() {
    while (display_ != nullptr && XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != SelectionRequest) continue;
      ++requests_;
      if (startsincr_) startincr(event.xselectionrequest);
    }
    return requests_ > 0;
  }

 private:
  void startincr(const XSelectionRequestEvent& request) {
    const long length = 100'000'000;
    XChangeProperty(display_, request.requestor, request.property,
                    XInternAtom(display_, "INCR", False), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&length), 1);
    XEvent reply = {};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = request.property;
    reply.xselection.time = request.time;
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
  }

  Display* display_;
  bool startsincr_;
  Window window_ = 0;
  int requests_ = 0;
};

class ClipboardWindowTest : public ::testing::Test {
 protected:
  // Whether the program runs on XWayland under Weston rather than on Xvfb.
  virtual bool onxwayland() const { return false; }
  void SetUp() override {
    char temp[] = "/tmp/pixra-clipboard-window-XXXXXX";
    ASSERT_NE(mkdtemp(temp), nullptr);
    dir = temp;
    std::filesystem::current_path(dir);
    if (!onpath("Xvfb") || !onpath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    ASSERT_TRUE(server.up());
    if (onxwayland()) {
      if (const char* why = XWayland::missing()) GTEST_SKIP() << why;
      xwayland = std::make_unique<XWayland>(server);
      ASSERT_TRUE(xwayland->up()) << "Weston did not start XWayland";
    }
    display = XOpenDisplay(name().c_str());
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(ignoreerror);
    // A session the program keeps as it ends goes into the test's directory,
    // not the user's.
    program = spawn({PIXRA_PROGRAM}, {displayvariable(), "XDG_STATE_HOME=" + dir + "/state"});
    ASSERT_GT(program, 0);
    guard = std::make_unique<ChildGuard>(program);
    const Clock::time_point end = Clock::now() + STUCK;
    while ((window = findprogram(display, XDefaultRootWindow(display))) == 0 && Clock::now() < end)
      poll(nullptr, 0, 10);
    ASSERT_NE(window, 0U) << "no window";
    // The key passes the logo, to the window under the pointer, once the
    // program has made its swap files; the main screen has a status bar.
    while (Clock::now() < end && (!hasswapfiles() || !showsstatusbar())) {
      moveto(0);
      key("space");
      poll(nullptr, 0, 100);
    }
    ASSERT_TRUE(showsstatusbar()) << "the main screen did not come";
  }
  void TearDown() override {
    if (program > 0) kill(program, SIGTERM);
    guard.reset();
    if (display != nullptr) XCloseDisplay(display);
    xwayland.reset();
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
  }

  // The X server's display variable, "DISPLAY=:N", and its name.
  const std::string& displayvariable() const {
    return xwayland != nullptr ? xwayland->display() : server.display();
  }
  std::string name() const { return displayvariable().substr(displayvariable().find('=') + 1); }
  void key(const char* name) { runcommand({"xdotool", "key", name}, {displayvariable()}); }
  void moveto(int place) {
    XWarpPointer(display, None, window, 0, 0, 0, 0, PLACES[place][0], PLACES[place][1]);
    XFlush(display);
  }

  // The window's pixels, empty when they cannot be read.
  std::string frame() {
    XImage* image = XGetImage(display, window, 0, 0, WIDTH, HEIGHT, AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    std::string bytes(image->data, static_cast<size_t>(image->bytes_per_line) * HEIGHT);
    XDestroyImage(image);
    return bytes;
  }
  // The status bar's first field in a frame.
  static std::string status(const std::string& frame) {
    std::string field;
    if (frame.empty()) return field;
    const size_t line = frame.size() / HEIGHT;
    for (int y = STATUS_TOP; y <= STATUS_BOTTOM; ++y) {
      field += frame.substr(line * static_cast<size_t>(y), static_cast<size_t>(STATUS_RIGHT) * 4);
    }
    return field;
  }
  // Whether the frame has the status bar of the main screen: the logo's
  // screen is black there.
  bool showsstatusbar() {
    const std::string field = status(frame());
    return field.find_first_not_of('\0') != std::string::npos;
  }
  // The status bar's first field once it has not changed for a while: a
  // frame shown before the field was wholly drawn is passed over.
  std::string settled() {
    std::string now = status(frame());
    for (Clock::time_point still = Clock::now(); Clock::now() - still < 200ms;) {
      const std::string next = status(frame());
      if (next != now) still = Clock::now();
      now = next;
    }
    return now;
  }
  // Types the key and waits for the status bar's answer.
  std::string answer(const char* name) {
    const std::string before = settled();
    key(name);
    for (const Clock::time_point end = Clock::now() + STUCK;
         status(frame()) == before && Clock::now() < end;) {
    }
    return settled();
  }
  // What the window showed after a move of the pointer.
  enum class Moved { SHOWN, NOT_SHOWN, WAIT_ENDED };
  // Moves the pointer to the other place; whether the window shows a new
  // frame within a second while its status bar still shows `waiting`, or
  // the wait ended first.
  Moved movepointer(const std::string& waiting) {
    const std::string before = frame();
    place = 1 - place;
    moveto(place);
    for (const Clock::time_point end = Clock::now() + 1s; Clock::now() < end;) {
      const std::string now = frame();
      if (!now.empty() && now != before) {
        return status(now) == waiting ? Moved::SHOWN : Moved::WAIT_ENDED;
      }
    }
    return status(frame()) == waiting ? Moved::NOT_SHOWN : Moved::WAIT_ENDED;
  }

  std::string dir;
  XServer server;
  std::unique_ptr<XWayland> xwayland;
  Display* display = nullptr;
  pid_t program = -1;
  std::unique_ptr<ChildGuard> guard;
  Window window = 0;
  int place = 0;
};

TEST_F(ClipboardWindowTest, CtrlVGivesUpOnAnOwnerThatNeverAnswersAndTheWindowAnswersMeanwhile) {
  // No program owns the clipboard yet.
  const std::string nopicture = answer("ctrl+v");
  for (const bool startsincr : {false, true}) {
    SCOPED_TRACE(startsincr ? "an incremental transfer without pieces" : "no answer");
    // Another text in the status bar first: there is no selection to copy.
    ASSERT_TRUE(answer("ctrl+c") != nopicture);
    StalledOwner owner(name(), startsincr);
    const std::string waiting = status(frame());
    const Clock::time_point start = Clock::now();
    key("ctrl+v");
    int moves = 0;
    int followed = 0;
    Clock::time_point moved = start;
    std::string shown = waiting;
    while (shown == waiting && Clock::now() - start < STUCK) {
      if (owner.asked() && Clock::now() - moved > 200ms) {
        // A move that the end of the wait overtook counts for nothing.
        const Moved seen = movepointer(waiting);
        moves += seen != Moved::WAIT_ENDED ? 1 : 0;
        followed += seen == Moved::SHOWN ? 1 : 0;
        moved = Clock::now();
      }
      shown = status(frame());
    }
    const auto waited = Clock::now() - start;
    EXPECT_TRUE(settled() == nopicture) << "the status bar does not say that there is no picture";
    EXPECT_LT(waited, 6s) << "the program waited beyond its limit";
    EXPECT_GE(moves, 3);
    EXPECT_EQ(followed, moves) << "the window did not show the pointer moved while it waited";
  }
}

// The X server gone while Ctrl+V waits for the owner: the program ends as
// on any loss of its display, leaving no swap file.
TEST_F(ClipboardWindowTest, TheDisplayLostWhileCtrlVWaitsEndsTheProgram) {
  {
    StalledOwner owner(name(), true);
    key("ctrl+v");
    for (const Clock::time_point end = Clock::now() + STUCK;
         !owner.asked() && Clock::now() < end;) {
      poll(nullptr, 0, 5);
    }
    ASSERT_TRUE(owner.asked());
  }
  // The test's own connections go first: the program waits on, for an
  // answer that no longer comes.
  XCloseDisplay(display);
  display = nullptr;
  server.stop();
  int status = 0;
  bool ended = false;
  for (const Clock::time_point end = Clock::now() + STUCK; !ended && Clock::now() < end;) {
    ended = guard->ended(status);
    poll(nullptr, 0, 10);
  }
  EXPECT_TRUE(ended) << "the program did not end";
  EXPECT_FALSE(hasswapfiles());
}

// The same program on Xvfb and on XWayland under Weston (where Weston is
// there), with xclip as the other program: Ctrl+V takes a 4000 x 4000 BMP
// that xclip holds, by the incremental transfer, and Ctrl+C gives it back
// to xclip unchanged, as BMP and as PNG.
class ClipboardProgramTest : public ClipboardWindowTest,
                             public ::testing::WithParamInterface<bool> {
 protected:
  bool onxwayland() const override { return GetParam(); }
};

TEST_P(ClipboardProgramTest, CtrlVAndCtrlCTakeAndGiveALargePictureToXclip) {
  if (!onpath("xclip")) GTEST_SKIP() << "needs xclip";
  std::vector<uint8_t> pixels(size_t{4000} * 4000);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<uint8_t>((i * 7 + i / 4000) % 16);
  const std::vector<uint8_t> bmp =
      encodepicture(BMP_FORMAT, pixels.data(), 4000, 4000, VGA_PALETTE);
  std::ofstream("held.bmp", std::ios::binary)
      .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
  const std::string nopicture = answer("ctrl+v");
  ASSERT_EQ(runcommand({"xclip", "-selection", "clipboard", "-t", "image/bmp", "-i", "held.bmp"},
                       {displayvariable()}),
            0);
  // xclip's own process takes the clipboard after the command returns.
  const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  for (const Clock::time_point end = Clock::now() + STUCK;
       XGetSelectionOwner(display, clipboard) == None && Clock::now() < end;) {
    poll(nullptr, 0, 5);
  }
  const std::string taken = answer("ctrl+v");
  EXPECT_TRUE(taken != nopicture) << "no picture was taken";
  EXPECT_TRUE(answer("ctrl+c") != taken) << "the copy did not answer";
  for (const char* type : {"image/bmp", "image/png"}) {
    ASSERT_EQ(
        runcommand({"sh", "-c", std::string("xclip -selection clipboard -t ") + type + " -o > out"},
                   {displayvariable()}),
        0);
    std::ifstream in("out", std::ios::binary);
    const std::vector<uint8_t> out{std::istreambuf_iterator<char>(in), {}};
    Picture picture;
    ASSERT_EQ(decodepicture(out.data(), out.size(), picture), ReadResult::DONE) << type;
    EXPECT_EQ(picture.width, 4000U) << type;
    EXPECT_TRUE(picture.height == 4000 &&
                std::equal(pixels.begin(), pixels.end(), picture.store->data()))
        << type << ": another picture came back";
  }
}

INSTANTIATE_TEST_SUITE_P(Servers, ClipboardProgramTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "XWayland" : "Xvfb";
                         });

// A request for the program's picture that came while the program itself
// asked the server something: the display library has taken it off the
// connection, where a wait for events no longer sees it. The wait ends at
// once, and the request is answered.
TEST(WindowBackendOnX, AnEventAlreadyTakenInEndsAWaitAtOnce) {
  if (!onpath("Xvfb") || !onpath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  XServer server;
  ASSERT_TRUE(server.up());
  const std::string name = server.display().substr(server.display().find('=') + 1);
  setenv("DISPLAY", name.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  SdlBackend window;
  ASSERT_TRUE(window.isopen()) << window.error();
  setbackend(&window);
  Display* other = XOpenDisplay(name.c_str());
  ASSERT_NE(other, nullptr);
  const Window requestor =
      XCreateSimpleWindow(other, XDefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
  for (int i = 0; i < 50; ++i) window.waitevents(1);
  ASSERT_TRUE(window.setclipboard({{}, std::vector<uint8_t>(100, 7)}));
  XConvertSelection(other, XInternAtom(other, "CLIPBOARD", False),
                    XInternAtom(other, "image/bmp", False), XInternAtom(other, "TAKEN", False),
                    requestor, CurrentTime);
  XSync(other, False);
  // The new offer asks who owns the clipboard, and the request comes in
  // with the reply.
  ASSERT_TRUE(window.setclipboard({{}, std::vector<uint8_t>(100, 9)}));
  const Clock::time_point start = Clock::now();
  window.waitevents(1000);
  EXPECT_LT(Clock::now() - start, 500ms) << "the wait did not see the request";
  bool answered = false;
  for (const Clock::time_point end = Clock::now() + STUCK; !answered && Clock::now() < end;) {
    XEvent event;
    answered = XCheckTypedWindowEvent(other, requestor, SelectionNotify, &event) != 0;
    if (!answered) window.waitevents(10);
  }
  EXPECT_TRUE(answered);
  XCloseDisplay(other);
  setbackend(nullptr);
}

}  // namespace
