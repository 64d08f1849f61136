/*
 * Sends a table of wheel events through a real SdlBackend on SDL's dummy driver and compares the
 * counts taken from the platform. Each case empties the counts, sets the modifier, pushes one
 * event and pumps once, in that order. The modifier state and the counts are not part of the
 * fixture, so both are reset explicitly.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/headless.h"
#include "platform/input.h"
#include "sdl/sdl_backend.h"

// The window's wheel events become the platform's notch counts, away from
// the user and to the right whichever way the system turns the wheel, by
// the modifier held (Ctrl before Shift).

namespace {

class WheelSdlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
  void SetUp() override {
    backend = std::make_unique<SdlBackend>();
    ASSERT_TRUE(backend->isopen()) << backend->error();
    startplatform(backend.get());
  }
  void TearDown() override {
    // Done here and not in the test, so it also happens when an assertion ends the test early.
    SDL_SetModState(KMOD_NONE);
    setbackend(nullptr);
  }

  void pushwheel(int x, int y, bool flipped) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SDL_GetWindowID(backend->window());
    event.wheel.x = x;
    event.wheel.y = y;
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
  }

  std::unique_ptr<SdlBackend> backend;
};

TEST_F(WheelSdlTest, EventsAreCountedByDirectionAndModifier) {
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
    // Drops whatever the previous case left, since notches add up until taken.
    takewheel();
    SDL_SetModState(c.mod);
    // For a flipped event y = 2 must be counted as -2.
    pushwheel(c.x, c.y, c.flipped);
    backend->pump(false, false);
    const WheelNotches n = takewheel();
    EXPECT_EQ(n.vertical[c.modifier], c.vertical);
    EXPECT_EQ(n.horizontal[c.modifier], c.horizontal);
  }
}

}  // namespace
