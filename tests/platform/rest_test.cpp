#include <algorithm>
#include <cstdint>

#include "device/mouse.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/pacing.h"
#include "support/testsupport.h"

// The rests of the waiting loops: a loop sleeps until input arrives or the
// passes it counts are due, and is told how many passes went by.

namespace {

// A real-time backend whose clock moves only by its waits, with one mouse
// event arriving at a set time.
class ClockBackend : public Backend {
 public:
  explicit ClockBackend(uint64_t arrival) : arrival_(arrival) {}
  bool hasmouse() override { return true; }
  void pump(bool, bool) override {}
  uint64_t nowms() override { return now_; }
  void sleepms(int ms) override { now_ += static_cast<uint64_t>(ms); }
  void present(const uint32_t*) override {}
  void waitevents(int ms) override {
    ++waits_;
    if (arrival_ <= now_ + static_cast<uint64_t>(ms)) {
      now_ = std::max(now_, arrival_);
      queuemouse(1, 1, 0);
      arrival_ = UINT64_MAX;
    } else {
      now_ += static_cast<uint64_t>(ms);
    }
  }
  uint64_t now_ = 0;
  int waits_ = 0;

 private:
  uint64_t arrival_;
};

TEST(Rest, EndsWithInputOrWhenItsPassesAreDueAndCountsThem) {
  constexpr uint64_t NEVER = UINT64_MAX;
  const struct {
    const char* name;
    int passes;
    uint64_t arrival;
    int passed;     // what the rest gives
    uint64_t ms;    // how long it slept
    int mostwaits;  // visits to the window system
  } cases[] = {
      {"nothing due", 0, NEVER, 0, 0, 0},
      {"a tip's 100 passes", 100, NEVER, 100, 100 * PASS_MS, 1},
      {"input after 37 passes", 100, 37 * PASS_MS, 37, 37 * PASS_MS, 1},
      {"input within a pass", 100, PASS_MS - 1, 0, PASS_MS - 1, 1},
      {"input at once", 100, 0, 0, 0, 1},
      {"the resting pointer's 10,000 passes", 10000, NEVER, 10000, 10000 * PASS_MS, 10 * PASS_MS},
      {"input after a minute", REST_UNTIL_INPUT, 60000, 60000 / PASS_MS, 60000, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetinput();
    ClockBackend clock(c.arrival);
    setbackend(&clock);
    EXPECT_EQ(clock.rest(c.passes), c.passed);
    EXPECT_EQ(clock.now_, c.ms);
    EXPECT_LE(clock.waits_, c.mostwaits);
  }
  resetinput();
}

// A loop that reads only keys sleeps on over mouse events that wait for
// another loop.
TEST(Rest, QueuedInputEndsItWithoutAWait) {
  const struct {
    const char* name;
    bool key;
    Awaits awaits;
    int passed;
  } cases[] = {
      {"a key", true, Awaits::ANY, 0},
      {"a key, for a key read", true, Awaits::KEYS, 0},
      {"a key, for a mouse read", true, Awaits::MOUSE, 100},
      {"a mouse event", false, Awaits::ANY, 0},
      {"a mouse event, for a key read", false, Awaits::KEYS, 100},
      {"a mouse event, for a mouse read", false, Awaits::MOUSE, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClockBackend clock(UINT64_MAX);
    setbackend(&clock);
    resetinput();
    resetpacing();
    if (c.key) {
      queuekey('a');
    } else {
      queuemouse(5, 5, 0);
    }
    EXPECT_EQ(restpasses(100, c.awaits), c.passed);
    EXPECT_EQ(clock.waits_, c.passed == 0 ? 0 : 1);
  }
  resetinput();
}

// The headless script's idle polls go two to a pass, as the main loop's key
// read and mouse poll take them. A frame drawn before a rest is shown first,
// but one that would follow the last present too soon is held back and ends
// the rest when it is due, so a burst of input shows at most about 60 frames
// a second.
TEST(Rest, HeadlessTakesTheIdlePollsAndShowsTheFrameWhenDue) {
  HeadlessBackend backend;
  backend.idle(21).key('x');
  startplatform(&backend);
  int x = 0, y = 0, b = 0;
  mouse_status(&x, &y, &b);  // takes the idle step
  refreshdisplay();
  const uint64_t presents = backend.presents();
  putpixel(3, 3, 4);
  EXPECT_EQ(restpasses(100), 8) << "the rest ends when the held frame is due";
  EXPECT_EQ(backend.presents(), presents);
  EXPECT_EQ(restpasses(100), 2);
  EXPECT_EQ(backend.presents(), presents + 1) << "the due frame is shown before the rest";
  EXPECT_EQ(restpasses(100), 0) << "an idle poll is left for the loop's own poll";
}

}  // namespace
