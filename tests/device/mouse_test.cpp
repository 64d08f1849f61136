/*
 * Checks the mouse calls against a headless backend: the hide counter, the version number that
 * tells of pointer changes, polling, the cursor shape and starting without a mouse. The platform
 * has to be started with the backend before initmouse is called. Tests then queue input and read
 * it back with mouse_status, or look at the shared state in pointer().
 */
#include "device/mouse.h"

#include "device/pointers.h"
#include "platform/input.h"
#include "platform/pointer.h"
#include "support/testsupport.h"

namespace {

class Mouse : public ::testing::Test {
 protected:
  void SetUp() override {
    startplatform(&backend);
    ASSERT_NE(initmouse(), 0);
  }
  HeadlessBackend backend;
};

TEST_F(Mouse, StartsHiddenAtTheCentre) {
  EXPECT_EQ(pointer().hidecount, -1);
  EXPECT_TRUE(pointer().present);
  int x = 0, y = 0, b = 0;
  currentmouse(x, y, b);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
}

TEST_F(Mouse, HideCounterNeedsAShowForEveryHide) {
  struct Step {
    void (*call)();
    int hidecount;
  };
  // The counter starts at -1 and stops at 0, so extra shows are not saved up. After two hides it
  // is -2, and a single show leaves it at -1, still hidden.
  const Step steps[] = {{showmouse, 0},  {showmouse, 0}, {hidemouse, -1}, {hidemouse, -2},
                        {showmouse, -1}, {showmouse, 0}, {showmouse, 0}};
  for (const Step& s : steps) {
    s.call();
    EXPECT_EQ(pointer().hidecount, s.hidecount);
  }
}

TEST_F(Mouse, ShowWhileShownChangesNothing) {
  showmouse();
  const uint64_t version = pointer().version;
  showmouse();
  EXPECT_EQ(pointer().version, version);
  hidemouse();
  EXPECT_GT(pointer().version, version);
}

TEST_F(Mouse, PressAndReleaseBetweenTwoPollsAreBothSeen) {
  queuemouse(100, 200, 1);
  queuemouse(100, 200, 0);
  int x = 0, y = 0, b = 0;
  // One poll takes one queued event, so a quick click is not lost.
  mouse_status(&x, &y, &b);
  EXPECT_EQ(b, 1);
  mouse_status(&x, &y, &b);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);
}

TEST_F(Mouse, ReportsButtonSetsAndUnscaledPositions) {
  // The number given to press is the whole button set: 4 after 3 reports 4, not 7.
  backend.move(639, 479).press(3).press(4);
  for (const int expected : {0, 3, 4}) {
    int x = 0, y = 0, b = -1;
    mouse_status(&x, &y, &b);
    EXPECT_EQ(b, expected);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
  }
}

TEST_F(Mouse, ChangeCursorSetsShapeAndHotSpot) {
  const uint64_t version = pointer().version;
  changecursor(FILL, FILL_X, FILL_Y);
  EXPECT_EQ(pointer().shape, FILL);
  EXPECT_EQ(pointer().hotx, 2);
  EXPECT_EQ(pointer().hoty, 14);
  EXPECT_GT(pointer().version, version);
}

TEST(MouseAbsent, InitmouseReportsNoMouse) {
  // Built without a mouse, which the fixture cannot do because its SetUp requires initmouse to
  // succeed.
  HeadlessBackend backend(false);
  startplatform(&backend);
  EXPECT_EQ(initmouse(), 0);
  EXPECT_FALSE(pointer().present);
}

}  // namespace
