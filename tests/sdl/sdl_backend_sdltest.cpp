#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/input.h"
#include "platform/shutdown.h"
#include "sdl/sdl_backend.h"

namespace {

// Every test opens the window on SDL's dummy video driver, which needs no
// display, and feeds it events as the window system would.
class SdlBackendTest : public ::testing::Test {
 protected:
  // SDL reads the variable when its video part starts, so it must be set before the first backend
  // is made. The 1 replaces a value already in the environment.
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
  void SetUp() override {
    backend = std::make_unique<SdlBackend>();
    // A failed assertion here also keeps the test body from running, so the tests can use the
    // window without checking it again.
    ASSERT_TRUE(backend->isopen()) << backend->error();
    startplatform(backend.get());
  }
  // Detaches the platform while the backend still exists; the unique_ptr destroys it only
  // afterwards, with the fixture.
  void TearDown() override { setbackend(nullptr); }

  // One pump handles everything pushed so far, so the result holds the codes of all events since
  // the last call.
  std::vector<int> pumpkeys() {
    backend->pump(true, false);
    std::vector<int> codes;
    int code = 0;
    while (takekey(code)) codes.push_back(code);
    return codes;
  }

  void pushkey(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(backend->window());
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = sym;
    // The scancode comes from SDL's current key map, so sym and position agree, as for a real key.
    event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
  }

  void pushtext(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(backend->window());
    // Copies at most one byte less than the buffer holds; the zeroed event supplies the
    // terminator.
    std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    SDL_PushEvent(&event);
  }

  // A drop event; SDL frees the file name its handler is given.
  void pushdrop(Uint32 type, const char* file = nullptr) {
    SDL_Event event{};
    event.type = type;
    event.drop.file = file != nullptr ? SDL_strdup(file) : nullptr;
    event.drop.windowID = SDL_GetWindowID(backend->window());
    SDL_PushEvent(&event);
  }

  // The window ID stays 0, so the renderer does not take the event as its own window's and leaves
  // the position unscaled. The values are therefore screen pixels already, unlike those of
  // pushwindowmotion.
  void pushmotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
  }

  // A motion as the window system reports it, in the window's own units,
  // which the renderer maps through the letterbox.
  void pushwindowmotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(backend->window());
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
  }

  void resize(int w, int h) {
    SDL_SetWindowSize(backend->window(), w, h);
    // The size change is itself an event, so it is handled here before a test draws or sends
    // positions.
    backend->pump(false, false);
  }

  // Takes screen pixels and leaves the window ID at 0, as pushmotion does.
  void pushbutton(Uint8 button, bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }

  void pushwheel(int x, int y, bool flipped) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SDL_GetWindowID(backend->window());
    event.wheel.x = x;
    event.wheel.y = y;
    // Only the direction field tells of flipping; x and y go out as given, so turning the sign is
    // left to the backend.
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
  }

  std::unique_ptr<SdlBackend> backend;
};

TEST_F(SdlBackendTest, OpensAResizableWindowNamedPixraWithoutTheSystemCursor) {
  SDL_Window* window = backend->window();
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Pixra");
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_GE(w, 640);
  EXPECT_EQ(w % 640, 0);
  // Both sides must be the same whole multiple of the 640 by 480 screen, for example 1280 by 960,
  // so that a new window has no bars.
  EXPECT_EQ(w / 640, h / 480);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  EXPECT_TRUE(backend->hasmouse());
}

// With this flag the output can have more pixels than the window has units, so the two sizes must
// not be taken as equal.
TEST_F(SdlBackendTest, AsksForTheDisplaysOwnPixelsOnHiDpiDisplays) {
  EXPECT_NE(SDL_GetWindowFlags(backend->window()) & SDL_WINDOW_ALLOW_HIGHDPI, 0u);
}

// The screen keeps its shape in a window of any other: the largest whole
// scale that fits the renderer's output, centred, with black bars around.
TEST_F(SdlBackendTest, LetterboxesTheScreenAtAWholeScale) {
  SDL_Renderer* renderer = SDL_GetRenderer(backend->window());
  ASSERT_NE(renderer, nullptr);
  const struct {
    int w, h, barx, bary;
  } sizes[] = {{1000, 600, 180, 60}, {1400, 1000, 60, 20}, {1920, 1080, 320, 60}};
  std::vector<uint32_t> frame(640 * 480, 0x55FF55);
  for (const auto& size : sizes) {
    resize(size.w, size.h);
    backend->present(frame.data());
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    ASSERT_EQ(w, size.w);
    ASSERT_EQ(h, size.h);
    // The frame fills the letterbox, and the bars outside it are black.
    const auto pixelat = [&](int x, int y) {
      uint32_t pixel = 0;
      const SDL_Rect at{x, y, 1, 1};
      EXPECT_EQ(SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_RGB888, &pixel, 4), 0);
      return pixel & 0xFFFFFF;
    };
    EXPECT_EQ(pixelat(size.barx - 1, size.h / 2), 0u);
    EXPECT_EQ(pixelat(size.barx, size.bary), 0x55FF55u);
    EXPECT_EQ(pixelat(size.w - size.barx - 1, size.h - size.bary - 1), 0x55FF55u);
    EXPECT_EQ(pixelat(size.w - size.barx, size.h / 2), 0u);
    EXPECT_EQ(pixelat(size.w / 2, size.bary - 1), 0u);
  }
}

TEST_F(SdlBackendTest, MapsTheMouseThroughTheLetterbox) {
  resize(1400, 1000);
  int x = 0, y = 0, b = 0;
  // At scale 2 the window columns 260 and 261 both show screen column 100. The added 1 picks the
  // second, so the test fails if the backend rounds up.
  pushwindowmotion(60 + 2 * 100 + 1, 20 + 2 * 50 + 1);
  backend->pump(false, false);
  ASSERT_TRUE(takemouse(x, y, b));
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  // Left of the picture x stops at 0, while y is still mapped: (500 - 20) / 2 = 240.
  pushwindowmotion(10, 500);  // on the left bar
  backend->pump(false, false);
  ASSERT_TRUE(takemouse(x, y, b));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 240);
  // Unclamped this would be (1390 - 60) / 2 = 665 and (995 - 20) / 2 = 487.
  pushwindowmotion(1390, 995);  // in the bottom right corner, beyond the screen
  backend->pump(false, false);
  ASSERT_TRUE(takemouse(x, y, b));
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 479);
}

TEST_F(SdlBackendTest, PresentsAFrame) {
  std::vector<uint32_t> frame(640 * 480, 0x0000AA);
  // Different colours at the first and last pixel expose a picture that is flipped or shifted, or
  // has red and blue swapped.
  frame[0] = 0xFFFF55;
  frame[640 * 480 - 1] = 0xAA5500;
  backend->present(frame.data());
  SDL_Renderer* renderer = SDL_GetRenderer(backend->window());
  ASSERT_NE(renderer, nullptr);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  const int scale = w / 640;
  uint32_t pixel = 0;
  const SDL_Rect corner{0, 0, 1, 1};
  ASSERT_EQ(SDL_RenderReadPixels(renderer, &corner, SDL_PIXELFORMAT_RGB888, &pixel, 4), 0);
  EXPECT_EQ(pixel & 0xFFFFFF, 0xFFFF55u);
  // The last output pixel shows the frame's last pixel only because the window opens at a whole
  // multiple of the screen, without bars.
  const SDL_Rect last{w - 1, h - 1, 1, 1};
  ASSERT_EQ(SDL_RenderReadPixels(renderer, &last, SDL_PIXELFORMAT_RGB888, &pixel, 4), 0);
  EXPECT_EQ(pixel & 0xFFFFFF, 0xAA5500u);
  const SDL_Rect middle{320 * scale, 240 * scale, 1, 1};
  ASSERT_EQ(SDL_RenderReadPixels(renderer, &middle, SDL_PIXELFORMAT_RGB888, &pixel, 4), 0);
  EXPECT_EQ(pixel & 0xFFFFFF, 0x0000AAu);
}

TEST_F(SdlBackendTest, MapsKeysToDosCodes) {
  pushkey(SDLK_F1);
  EXPECT_EQ(pumpkeys(), (std::vector<int>{0, 59}));
  pushkey(SDLK_f, KMOD_LALT);
  // This text must vanish; otherwise 102 would follow the scan code.
  pushtext("f");
  EXPECT_EQ(pumpkeys(), (std::vector<int>{0, 33}));
  pushkey(SDLK_r, KMOD_LCTRL);
  EXPECT_EQ(pumpkeys(), (std::vector<int>{18}));
  pushkey(SDLK_a);
  pushtext("a");
  EXPECT_EQ(pumpkeys(), (std::vector<int>{97}));
  pushkey(SDLK_RETURN);
  EXPECT_EQ(pumpkeys(), (std::vector<int>{13}));
}

TEST_F(SdlBackendTest, F11TogglesFullScreenAndIsNotAKey) {
  const auto fullscreen = [this] {
    // The desktop mode is made of two bits, one shared with ordinary full screen, so the whole
    // mask is compared.
    return (SDL_GetWindowFlags(backend->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
  };
  pushkey(SDLK_F11);
  EXPECT_TRUE(pumpkeys().empty());
  EXPECT_TRUE(fullscreen());
  pushkey(SDLK_F11);
  EXPECT_TRUE(pumpkeys().empty());
  EXPECT_FALSE(fullscreen());
}

TEST_F(SdlBackendTest, QueuesMousePositionsAndButtonChangesInOrder) {
  pushmotion(100, 50);
  pushbutton(SDL_BUTTON_LEFT, true, 101, 51);
  pushbutton(SDL_BUTTON_RIGHT, true, 101, 51);
  pushbutton(SDL_BUTTON_LEFT, false, 101, 51);
  pushbutton(SDL_BUTTON_RIGHT, false, 102, 52);
  pushbutton(SDL_BUTTON_MIDDLE, true, 102, 52);
  backend->pump(false, false);
  int x = 0, y = 0, b = 0;
  // Each value is the full button state, with left 1, right 2 and middle 4: left down gives 1,
  // right as well 3, left up 2, right up 0, middle down 4. The opening motion has no entry of its
  // own.
  const int expected[] = {1, 3, 2, 0, 4};
  for (const int buttons : expected) {
    ASSERT_TRUE(takemouse(x, y, b));
    EXPECT_EQ(b, buttons);
  }
  EXPECT_EQ(x, 102);
  EXPECT_EQ(y, 52);
  EXPECT_FALSE(takemouse(x, y, b));
}

// The release of a held button may go to another window, which would leave it down for good. The
// entry made here keeps the last position.
TEST_F(SdlBackendTest, LosingTheFocusLetsGoOfHeldButtons) {
  pushbutton(SDL_BUTTON_LEFT, true, 10, 20);
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&event);
  backend->pump(false, false);
  int x = 0, y = 0, b = 0;
  ASSERT_TRUE(takemouse(x, y, b));
  EXPECT_EQ(b, 1);
  ASSERT_TRUE(takemouse(x, y, b));
  EXPECT_EQ(b, 0);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
}

TEST_F(SdlBackendTest, ClampsPositionsToTheScreen) {
  pushmotion(-5, 900);
  backend->pump(false, false);
  int x = 0, y = 0, b = 0;
  ASSERT_TRUE(takemouse(x, y, b));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 479);
  pushmotion(2000, -1);
  backend->pump(false, false);
  ASSERT_TRUE(takemouse(x, y, b));
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 0);
}

// The body runs in a child process, so clearing the environment does not reach the other tests.
// The child exits with 0 when the window did not open, and the reason it prints must match.
TEST(SdlBackendWithoutDisplayTest, DoesNotRunUnseenOnAWindowlessDriver) {
  EXPECT_EXIT(
      {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        SdlBackend backend;
        std::fprintf(stderr, "%s\n", backend.isopen() ? "opened" : backend.error());
        std::_Exit(backend.isopen() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "no display was found");
}

// Wheel events become the platform's notch counts, away from the user and
// to the right whichever way the system turns the wheel, by the modifier
// held (Ctrl before Shift).
TEST_F(SdlBackendTest, WheelEventsAreCountedByDirectionAndModifier) {
  const struct {
    SDL_Keymod mod;
    int x, y;
    bool flipped;
    WheelModifier modifier;
    int vertical, horizontal;
  } cases[] = {
      {KMOD_NONE, 0, 2, false, WHEEL_PLAIN, 2, 0},
      {KMOD_NONE, 0, 2, true, WHEEL_PLAIN, -2, 0},
      {KMOD_NONE, -1, 0, false, WHEEL_PLAIN, 0, -1},
      {KMOD_LSHIFT, 0, -1, false, WHEEL_SHIFT, -1, 0},
      {KMOD_RCTRL, 0, 1, false, WHEEL_CTRL, 1, 0},
      {static_cast<SDL_Keymod>(KMOD_LCTRL | KMOD_LSHIFT), 0, 1, false, WHEEL_CTRL, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vertical * 10 + c.modifier);
    // Taking the counts also clears them, so each case starts from zero.
    takewheel();
    // The wheel event carries no modifier, so it has to be set in SDL's keyboard state before the
    // pump.
    SDL_SetModState(c.mod);
    pushwheel(c.x, c.y, c.flipped);
    backend->pump(false, false);
    const WheelNotches n = takewheel();
    EXPECT_EQ(n.vertical[c.modifier], c.vertical);
    EXPECT_EQ(n.horizontal[c.modifier], c.horizontal);
  }
  // The state outlives the test and would turn later wheel events into Ctrl ones.
  SDL_SetModState(KMOD_NONE);
}

// Writes to stderr because that is the stream a death test compares with its pattern.
void announcecleanup() {
  std::fprintf(stderr, "cleanup ran\n");
}

// Of several files dropped at once the first is the program's; a drop the
// program has not taken yet gives way to a newer one; text dropped is none.
TEST_F(SdlBackendTest, TheFirstFileOfADropIsHandedToTheProgram) {
  std::string path;
  EXPECT_FALSE(backend->takedrop(path));
  const unsigned long long before = inputarrivals();
  pushdrop(SDL_DROPBEGIN);
  pushdrop(SDL_DROPFILE, "/pictures/one.bmp");
  pushdrop(SDL_DROPFILE, "/pictures/two.bmp");
  pushdrop(SDL_DROPCOMPLETE);
  backend->pump(false, false);
  EXPECT_NE(inputarrivals(), before) << "a rest ends at a drop";
  ASSERT_TRUE(backend->takedrop(path));
  EXPECT_EQ(path, "/pictures/one.bmp");
  EXPECT_FALSE(backend->takedrop(path));
  for (const char* file : {"/a.bmp", "/b.bmp"}) {
    pushdrop(SDL_DROPBEGIN);
    pushdrop(SDL_DROPFILE, file);
    pushdrop(SDL_DROPCOMPLETE);
  }
  pushdrop(SDL_DROPTEXT, "some text");
  backend->pump(false, false);
  ASSERT_TRUE(backend->takedrop(path));
  EXPECT_EQ(path, "/b.bmp");
  EXPECT_FALSE(backend->takedrop(path));
}

TEST_F(SdlBackendTest, ClosingTheWindowRunsTheCleanupsAndEndsWithStatusZero) {
  // Registered before the death test starts, so that the child process has it as well.
  addcleanup(announcecleanup);
  // The pump must not return: a statement that runs to its end fails the death test.
  EXPECT_EXIT(
      {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
        backend->pump(false, true);
      },
      ::testing::ExitedWithCode(0), "cleanup ran");
}

}  // namespace
