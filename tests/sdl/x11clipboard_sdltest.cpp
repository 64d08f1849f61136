// The clipboard's X11 side against another program, xclip, on a virtual X
// server and on XWayland under Weston (where Weston is there): pictures
// offered and taken as PNG and BMP, small ones in one property and large
// ones by the incremental transfer, a clipboard without a picture, several
// transfers at once and a requestor that stalls.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/testfiles.h"
#include "support/xserver.h"
// Xlib's macros come after every other header, which they would break.
#include <X11/Xlib.h>

#include "sdl/x11clipboard.h"

namespace {

using Clock = std::chrono::steady_clock;

// Bytes that stand for a picture's file: the transfer does not look at them.
std::vector<uint8_t> picturebytes(size_t length) {
  std::vector<uint8_t> bytes(length);
  uint32_t r = 1;
  for (uint8_t& b : bytes) {
    r = r * 1103515245U + 12345U;
    b = static_cast<uint8_t>(r >> 16);
  }
  return bytes;
}

std::vector<uint8_t> filebytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A program that takes the clipboard's picture by the incremental transfer
// on a connection of its own, one piece at a time as step() is called,
// into properties of one window of its own. Properties are read and deleted
// whole; `stalled` leaves them in place.
class Requestor {
 public:
  explicit Requestor(const std::string& name) : display_(XOpenDisplay(name.c_str())) {
    if (display_ == nullptr) return;
    window_ = XCreateSimpleWindow(display_, XDefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display_, window_, PropertyChangeMask);
  }
  ~Requestor() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  Requestor(const Requestor&) = delete;
  Requestor& operator=(const Requestor&) = delete;

  // Asks for `target` into the property `name`, which is emptied first.
  void ask(const char* target, const char* name) {
    const Atom property = XInternAtom(display_, name, False);
    taken_[property] = {};
    XConvertSelection(display_, XInternAtom(display_, "CLIPBOARD", False),
                      XInternAtom(display_, target, False), property, window_, CurrentTime);
    XFlush(display_);
  }
  // Handles what came: the start of a transfer, and each piece.
  void step() {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (stalled) continue;
      if (event.type == SelectionNotify && event.xselection.property != None) {
        read(event.xselection.property, true);
      } else if (event.type == PropertyNotify && event.xproperty.state == PropertyNewValue) {
        read(event.xproperty.atom, false);
      }
    }
  }
  // The bytes taken into the property `name` so far, and whether the
  // transfer ended.
  const std::vector<uint8_t>& taken(const char* name) {
    return taken_[XInternAtom(display_, name, False)].bytes;
  }
  bool done(const char* name) { return taken_[XInternAtom(display_, name, False)].done; }
  // Deletes the property as a requestor does for the next piece, and gives
  // what the property held.
  size_t deleteproperty(const char* name) {
    std::vector<uint8_t> bytes;
    bool incr = false;
    readanddelete(XInternAtom(display_, name, False), bytes, incr);
    return bytes.size();
  }
  // The pieces that came since the last look, counted by their notices.
  int newpieces() {
    int count = 0;
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == PropertyNotify && event.xproperty.state == PropertyNewValue) ++count;
    }
    return count;
  }

  bool stalled = false;

 private:
  struct Taken {
    std::vector<uint8_t> bytes;
    bool started = false;
    bool done = false;
  };
  // The answer to the request, or a piece: a notice of a piece before the
  // answer belongs to a transfer asked for earlier.
  void read(Atom property, bool answer) {
    const auto found = taken_.find(property);
    if (found == taken_.end() || found->second.done) return;
    Taken& t = found->second;
    if (!answer && !t.started) return;
    std::vector<uint8_t> bytes;
    bool incr = false;
    if (!readanddelete(property, bytes, incr)) return;
    if (incr) {
      t.started = true;
    } else if (answer || bytes.empty()) {
      t.bytes.insert(t.bytes.end(), bytes.begin(), bytes.end());
      t.done = true;
    } else {
      t.bytes.insert(t.bytes.end(), bytes.begin(), bytes.end());
    }
  }
  bool readanddelete(Atom property, std::vector<uint8_t>& bytes, bool& incr) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window_, property, 0, 1 << 24, True, AnyPropertyType, &type,
                           &format, &items, &after, &data) != Success) {
      return false;
    }
    incr = type == XInternAtom(display_, "INCR", False);
    if (data != nullptr && format == 8) bytes.assign(data, data + items);
    if (data != nullptr) XFree(data);
    return type != None;
  }

  Display* display_;
  Window window_ = 0;
  std::map<Atom, Taken> taken_;
};

// The X servers the clipboard is tried on: a plain one, and XWayland under a
// Wayland compositor.
enum class Server { XVFB, XWAYLAND };

class X11ClipboardTest : public ::testing::TestWithParam<Server> {
 protected:
  void SetUp() override {
    char temp[] = "/tmp/pixra-clipboard-XXXXXX";
    ASSERT_NE(mkdtemp(temp), nullptr);
    dir = temp;
    std::filesystem::current_path(dir);
    if (!onpath("Xvfb") || !onpath("xclip")) GTEST_SKIP() << "needs Xvfb and xclip";
    ASSERT_TRUE(server.up());
    if (GetParam() == Server::XWAYLAND) {
      if (const char* why = XWayland::missing()) GTEST_SKIP() << why;
      xwayland = std::make_unique<XWayland>(server);
      ASSERT_TRUE(xwayland->up()) << "Weston did not start XWayland";
    }
    display = XOpenDisplay(name().c_str());
    ASSERT_NE(display, nullptr);
    clipboard = std::make_unique<X11Clipboard>(display);
  }
  void TearDown() override {
    clipboard.reset();
    if (display != nullptr) XCloseDisplay(display);
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
  }

  // Runs the shell command `command` to its end while the clipboard answers
  // its requests, as the program's window does between its polls.
  int serve(const std::string& command) {
    const pid_t pid = spawn({"sh", "-c", command}, {displayvariable()});
    const Clock::time_point end = Clock::now() + std::chrono::seconds(30);
    int status = -1;
    while (Clock::now() < end) {
      if (waitpid(pid, &status, WNOHANG) == pid) return status;
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        clipboard->handle(event);
      }
      pollfd connection = {ConnectionNumber(display), POLLIN, 0};
      poll(&connection, 1, 5);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }

  // Answers the clipboard's events, and lets the requestor take its steps,
  // until `finished` holds or `limit` has gone by.
  template <typename Finished>
  bool servewhile(Requestor& requestor, Finished finished,
                  std::chrono::seconds limit = std::chrono::seconds(10)) {
    for (const Clock::time_point end = Clock::now() + limit; !finished();) {
      if (Clock::now() > end) return false;
      requestor.step();
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        clipboard->handle(event);
      }
      poll(nullptr, 0, 1);
    }
    return true;
  }
  // The X server's display variable, "DISPLAY=:N", and its name.
  const std::string& displayvariable() const {
    return xwayland != nullptr ? xwayland->display() : server.display();
  }
  std::string name() const { return displayvariable().substr(displayvariable().find('=') + 1); }

  // Lets xclip keep `file` on the clipboard, of type `type` (none for text),
  // and waits until its process of its own owns it: the first one returns
  // before.
  void xclipholds(const std::string& file, const char* type) {
    const Atom clipboardatom = XInternAtom(display, "CLIPBOARD", False);
    const Window before = XGetSelectionOwner(display, clipboardatom);
    std::vector<std::string> command = {"xclip", "-selection", "clipboard", "-i", file};
    if (type != nullptr) command.insert(command.end(), {"-t", type});
    ASSERT_EQ(runcommand(command, {displayvariable()}), 0);
    const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
    while (XGetSelectionOwner(display, clipboardatom) == before && Clock::now() < end) {
      poll(nullptr, 0, 5);
    }
    ASSERT_NE(XGetSelectionOwner(display, clipboardatom), before);
  }

  std::string dir;
  XServer server;
  std::unique_ptr<XWayland> xwayland;
  Display* display = nullptr;
  std::unique_ptr<X11Clipboard> clipboard;
};

// A picture of a 4000 x 4000 4-bit BMP's length goes by the incremental
// transfer, as PNG and as BMP; the time each way is printed, for the record.
TEST_P(X11ClipboardTest, PicturesGoBothWaysWhateverTheirSize) {
  const struct {
    size_t length;
    const char* held;
  } cases[] = {{1038, "image/png"}, {1038, "image/bmp"}, {8'000'118, "image/bmp"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    SCOPED_TRACE(c.held);
    // Two files that differ, so that each target is seen to bring its own.
    const std::vector<uint8_t> png = picturebytes(c.length);
    const std::vector<uint8_t> bmp(png.rbegin(), png.rend());
    ASSERT_TRUE(clipboard->offer({png, bmp}));
    EXPECT_EQ(serve("xclip -selection clipboard -t TARGETS -o > targets"), 0);
    EXPECT_NE(contents("targets").find("image/png"), std::string::npos);
    EXPECT_NE(contents("targets").find("image/bmp"), std::string::npos);
    Clock::time_point start = Clock::now();
    EXPECT_EQ(serve("xclip -selection clipboard -t image/png -o > out.png"), 0);
    const double copyms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    EXPECT_EQ(filebytes("out.png"), png);
    EXPECT_EQ(serve("xclip -selection clipboard -t image/bmp -o > out.bmp"), 0);
    EXPECT_EQ(filebytes("out.bmp"), bmp);

    // xclip keeps the clipboard in a process of its own until it is taken
    // from it, offering the one target it was given: PNG is asked first.
    const std::vector<uint8_t>& held = std::string(c.held) == "image/png" ? png : bmp;
    writefile("held", std::string(held.begin(), held.end()));
    xclipholds("held", c.held);
    std::vector<uint8_t> taken;
    start = Clock::now();
    EXPECT_TRUE(clipboard->take(taken));
    const double takems = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    EXPECT_EQ(taken, held);
    std::printf("%zu bytes: copied to xclip in %.1f ms, taken from it as %s in %.1f ms\n", c.length,
                copyms, c.held, takems);
  }
}

// The program's own picture is taken back without the server, PNG first.
TEST_P(X11ClipboardTest, TheProgramsOwnPictureIsTakenAsPng) {
  const std::vector<uint8_t> png = picturebytes(100);
  const std::vector<uint8_t> bmp = picturebytes(200);
  const struct {
    ClipboardPicture offered;
    const std::vector<uint8_t>& taken;
  } cases[] = {{{png, bmp}, png}, {{{}, bmp}, bmp}};
  for (const auto& c : cases) {
    ASSERT_TRUE(clipboard->offer(c.offered));
    std::vector<uint8_t> taken;
    EXPECT_TRUE(clipboard->take(taken));
    EXPECT_EQ(taken, c.taken);
  }
}

// Text on the clipboard, and a clipboard no program owns, are no picture.
TEST_P(X11ClipboardTest, TextOrNothingOnTheClipboardIsNoPicture) {
  std::vector<uint8_t> taken;
  EXPECT_FALSE(clipboard->take(taken));
  writefile("text", "some text");
  xclipholds("text", nullptr);
  const Clock::time_point start = Clock::now();
  EXPECT_FALSE(clipboard->take(taken));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << "a refusal is no wait";
}

// Two transfers to the properties of one window at once, as a program that
// asks for both files does, each get their whole file; a transfer asked
// again into the same property starts again from the first byte; a burst
// of xclips asking at once each get the whole file.
TEST_P(X11ClipboardTest, EveryTransferGetsItsWholeFile) {
  const std::vector<uint8_t> png = picturebytes(3'000'000);
  // Longer, so that its transfer goes on after the other's end.
  const std::vector<uint8_t> bmp = picturebytes(6'000'000);
  ASSERT_TRUE(clipboard->offer({png, bmp}));
  {
    Requestor both(name());
    both.ask("image/png", "A");
    both.ask("image/bmp", "B");
    EXPECT_TRUE(servewhile(both, [&] { return both.done("A") && both.done("B"); }));
    EXPECT_EQ(both.taken("A"), png);
    EXPECT_EQ(both.taken("B"), bmp);
  }
  {
    Requestor again(name());
    again.ask("image/bmp", "A");
    EXPECT_TRUE(servewhile(again, [&] { return again.taken("A").size() > 500'000; }));
    again.ask("image/bmp", "A");
    EXPECT_TRUE(servewhile(again, [&] { return again.done("A"); }));
    EXPECT_EQ(again.taken("A"), bmp);
  }
  std::string burst;
  for (int i = 0; i < 6; ++i) {
    burst += "xclip -selection clipboard -t image/png -o > out" + std::to_string(i) + " & ";
  }
  EXPECT_EQ(serve(burst + "wait"), 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(filebytes("out" + std::to_string(i)), png) << i;
}

// A requestor that stops taking the pieces holds up no one: another program
// takes the whole picture meanwhile, and after the limit the stalled
// transfer is dropped, its window left as it was: a piece deleted then
// brings no next one.
TEST_P(X11ClipboardTest, AStalledRequestorIsDropped) {
  const std::vector<uint8_t> bmp = picturebytes(3'000'000);
  ASSERT_TRUE(clipboard->offer({{}, bmp}));
  Requestor stalled(name());
  stalled.ask("image/bmp", "A");
  EXPECT_TRUE(servewhile(stalled, [&] { return !stalled.taken("A").empty(); }));
  stalled.stalled = true;
  EXPECT_EQ(serve("xclip -selection clipboard -t image/bmp -o > out.bmp"), 0);
  EXPECT_EQ(filebytes("out.bmp"), bmp);
  const Clock::time_point start = Clock::now();
  // The limit of a transfer's pause is ten seconds.
  EXPECT_TRUE(servewhile(
      stalled, [&] { return Clock::now() - start > std::chrono::seconds(11); },
      std::chrono::seconds(20)));
  stalled.newpieces();
  EXPECT_GT(stalled.deleteproperty("A"), 0U) << "no piece was waiting";
  const Clock::time_point deleted = Clock::now();
  EXPECT_TRUE(
      servewhile(stalled, [&] { return Clock::now() - deleted > std::chrono::seconds(1); }));
  EXPECT_EQ(stalled.newpieces(), 0) << "the stalled transfer went on";
}

// A requestor whose window goes away in the middle of a transfer: the
// pieces sent to it then fail, silently, and the next program takes the
// whole picture.
TEST_P(X11ClipboardTest, ARequestorGoneMidwayHarmsNoOne) {
  const std::vector<uint8_t> bmp = picturebytes(3'000'000);
  ASSERT_TRUE(clipboard->offer({{}, bmp}));
  {
    Requestor gone(name());
    gone.ask("image/bmp", "A");
    EXPECT_TRUE(servewhile(gone, [&] { return !gone.taken("A").empty(); }));
    gone.stalled = true;
  }
  EXPECT_EQ(serve("xclip -selection clipboard -t image/bmp -o > out.bmp"), 0);
  EXPECT_EQ(filebytes("out.bmp"), bmp);
}

INSTANTIATE_TEST_SUITE_P(Servers, X11ClipboardTest,
                         ::testing::Values(Server::XVFB, Server::XWAYLAND),
                         [](const ::testing::TestParamInfo<Server>& info) {
                           return info.param == Server::XVFB ? "Xvfb" : "XWayland";
                         });

}  // namespace
