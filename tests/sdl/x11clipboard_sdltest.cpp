// The clipboard's X11 side against another program, xclip, on a virtual X
// server: pictures offered and taken as PNG and BMP, small ones in one property and large
// ones by the incremental transfer, and a clipboard without a picture.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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

class X11ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/pixra-clipboard-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
    std::filesystem::current_path(dir);
    if (!onpath("Xvfb") || !onpath("xclip")) GTEST_SKIP() << "needs Xvfb and xclip";
    ASSERT_TRUE(server.up());
    display = XOpenDisplay(server.display().substr(server.display().find('=') + 1).c_str());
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
    const pid_t pid = spawn({"sh", "-c", command}, {server.display()});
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

  // Lets xclip keep `file` on the clipboard, of type `type` (none for text),
  // and waits until its process of its own owns it: the first one returns
  // before.
  void xclipholds(const std::string& file, const char* type) {
    const Atom clipboardatom = XInternAtom(display, "CLIPBOARD", False);
    const Window before = XGetSelectionOwner(display, clipboardatom);
    std::vector<std::string> command = {"xclip", "-selection", "clipboard", "-i", file};
    if (type != nullptr) command.insert(command.end(), {"-t", type});
    ASSERT_EQ(runcommand(command, {server.display()}), 0);
    const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
    while (XGetSelectionOwner(display, clipboardatom) == before && Clock::now() < end) {
      poll(nullptr, 0, 5);
    }
    ASSERT_NE(XGetSelectionOwner(display, clipboardatom), before);
  }

  std::string dir;
  XServer server;
  Display* display = nullptr;
  std::unique_ptr<X11Clipboard> clipboard;
};

// A picture of a 4000 x 4000 4-bit BMP's length goes by the incremental
// transfer, as PNG and as BMP; the time each way is printed, for the record.
TEST_F(X11ClipboardTest, PicturesGoBothWaysWhateverTheirSize) {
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
TEST_F(X11ClipboardTest, TheProgramsOwnPictureIsTakenAsPng) {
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
TEST_F(X11ClipboardTest, TextOrNothingOnTheClipboardIsNoPicture) {
  std::vector<uint8_t> taken;
  EXPECT_FALSE(clipboard->take(taken));
  writefile("text", "some text");
  xclipholds("text", nullptr);
  const Clock::time_point start = Clock::now();
  EXPECT_FALSE(clipboard->take(taken));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1)) << "a refusal is no wait";
}

}  // namespace
