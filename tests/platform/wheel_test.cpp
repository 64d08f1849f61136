/*
 * Queues wheel movements and takes them back as one set of sums per modifier and direction. The
 * counts are global to the input module, so each test first calls resetinput.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/input.h"

// The wheel's notches, counted by the modifier key held at each, taken and
// counted afresh; a count never wraps.

namespace {

TEST(WheelTest, NotchesAreCountedByModifierUntilTaken) {
  resetinput();
  // Arrivals are compared by difference, as the reset need not zero them. Each call adds one,
  // however many notches it brings.
  const unsigned long long before = inputarrivals();
  queuewheel(1, 0, WHEEL_PLAIN);
  queuewheel(2, 0, WHEEL_PLAIN);
  queuewheel(-1, 3, WHEEL_SHIFT);
  queuewheel(-4, 0, WHEEL_CTRL);
  EXPECT_EQ(inputarrivals(), before + 4);
  const WheelNotches n = takewheel();
  EXPECT_EQ(n.vertical[WHEEL_PLAIN], 3);
  EXPECT_EQ(n.vertical[WHEEL_SHIFT], -1);
  EXPECT_EQ(n.horizontal[WHEEL_SHIFT], 3);
  EXPECT_EQ(n.vertical[WHEEL_CTRL], -4);
  EXPECT_EQ(n.horizontal[WHEEL_PLAIN], 0);
  const WheelNotches again = takewheel();
  for (int m = 0; m < WHEEL_MODIFIERS; ++m) {
    EXPECT_EQ(again.vertical[m], 0);
    EXPECT_EQ(again.horizontal[m], 0);
  }
}

TEST(WheelTest, ACountStopsAtTheEndsOfAnInt) {
  resetinput();
  queuewheel(INT_MAX, INT_MIN, WHEEL_PLAIN);
  // Plain addition would overflow at both ends here.
  queuewheel(5, -5, WHEEL_PLAIN);
  const WheelNotches n = takewheel();
  EXPECT_EQ(n.vertical[WHEEL_PLAIN], INT_MAX);
  EXPECT_EQ(n.horizontal[WHEEL_PLAIN], INT_MIN);
  // Notches still waiting are dropped by a reset.
  queuewheel(7, 0, WHEEL_CTRL);
  resetinput();
  EXPECT_EQ(takewheel().vertical[WHEEL_CTRL], 0);
}

}  // namespace
