/*
 * Events are put straight into the key and mouse queues and taken out again, to pin down their
 * order. Keys and button changes keep their order relative to each other, while moves between
 * button changes merge into the newest position. The fixture starts the platform anew for each
 * test, with the mouse at the centre of the screen and no button down.
 */
#include "platform/input.h"

#include "support/testsupport.h"

namespace {

class Input : public ::testing::Test {
 protected:
  void SetUp() override { startplatform(&backend); }
  HeadlessBackend backend;
};

struct Taken {
  int x, y, buttons;
  bool operator==(const Taken&) const = default;
};

Taken take() {
  // Positions are clamped to the screen, so a -1 left in the result can't pass for a real one.
  Taken t{-1, -1, -1};
  EXPECT_TRUE(takemouse(t.x, t.y, t.buttons));
  return t;
}

TEST_F(Input, KeyQueueIsFirstInFirstOut) {
  for (const int code : {int{'a'}, 0, 72, int{'b'}}) queuekey(code);
  for (const int code : {int{'a'}, 0, 72, int{'b'}}) {
    int taken = -1;
    ASSERT_TRUE(takekey(taken));
    EXPECT_EQ(taken, code);
  }
  int none = -1;
  EXPECT_FALSE(takekey(none));
  EXPECT_FALSE(keyqueued());
}

// A key typed after a press waits until the press is taken, so it acts after
// the press's use; a key read alone takes the changes before it with it.
TEST_F(Input, AKeyWaitsForTheButtonChangesQueuedBeforeIt) {
  queuekey('a');
  queuemouse(20, 20, 1);
  queuekey('b');
  queuemouse(20, 20, 0);
  queuekey('c');
  int code = -1;
  ASSERT_TRUE(keyqueued());
  ASSERT_TRUE(takekey(code));
  EXPECT_EQ(code, 'a');
  EXPECT_FALSE(keyqueued());
  EXPECT_TRUE(keywaiting());
  EXPECT_EQ(take(), (Taken{20, 20, 1}));
  ASSERT_TRUE(keyqueued());
  ASSERT_TRUE(takekey(code));
  EXPECT_EQ(code, 'b');
  // The release stands before 'c', so keyqueued denies the key, yet takekey gives it and applies
  // the release on the way. That is why takemouse then finds nothing and currentmouse reports
  // button 0.
  EXPECT_FALSE(keyqueued());
  ASSERT_TRUE(takekey(code));
  EXPECT_EQ(code, 'c');
  int x = 0, y = 0, b = 0;
  EXPECT_FALSE(takemouse(x, y, b));
  currentmouse(x, y, b);
  EXPECT_EQ((Taken{x, y, b}), (Taken{20, 20, 0}));
}

TEST_F(Input, FullKeyQueueDropsItsOldestCodes) {
  for (int code = 0; code < 300; ++code) queuekey(code);
  int taken = -1, count = 0, first = -1, last = -1;
  while (takekey(taken)) {
    if (count++ == 0) first = taken;
    last = taken;
  }
  EXPECT_EQ(count, 256);
  // Codes 0 to 43 are dropped, so the first one left is 44.
  EXPECT_EQ(first, 300 - 256);
  EXPECT_EQ(last, 299);
}

TEST_F(Input, EachTakeEndsAtTheNextButtonChange) {
  queuemouse(10, 10, 0);
  queuemouse(20, 20, 1);
  queuemouse(21, 22, 1);
  queuemouse(30, 30, 0);
  queuemouse(31, 31, 2);
  // The move to (10, 10) changes no button and is absorbed by the press at (20, 20). In the same
  // way (21, 22) disappears into the release at (30, 30).
  EXPECT_EQ(take(), (Taken{20, 20, 1}));
  EXPECT_EQ(take(), (Taken{30, 30, 0}));
  EXPECT_EQ(take(), (Taken{31, 31, 2}));
  int x = 0, y = 0, b = 0;
  EXPECT_FALSE(takemouse(x, y, b));
  currentmouse(x, y, b);
  EXPECT_EQ((Taken{x, y, b}), (Taken{31, 31, 2}));
}

TEST_F(Input, MovesWithoutAChangeAreTakenTogether) {
  for (int i = 0; i < 1000; ++i) queuemouse(i % 640, 5, 0);
  EXPECT_EQ(take(), (Taken{999 % 640, 5, 0}));
  EXPECT_FALSE(mousequeued());
}

TEST_F(Input, PositionsAreClampedToTheScreen) {
  queuemouse(-5, 1000, 0);
  EXPECT_EQ(take(), (Taken{0, 479, 0}));
  queuemouse(100000, -1, 0);
  EXPECT_EQ(take(), (Taken{639, 0, 0}));
}

TEST_F(Input, LatestPositionIsTheNewestQueued) {
  int x = 0, y = 0;
  latestmouse(x, y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  queuemouse(7, 8, 1);
  queuemouse(9, 10, 1);
  latestmouse(x, y);
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, 10);
}

TEST_F(Input, ResetEmptiesBothQueues) {
  queuekey('x');
  queuemouse(1, 2, 4);
  resetinput();
  EXPECT_FALSE(keyqueued());
  EXPECT_FALSE(mousequeued());
  // b starts at 1 so that the 0 expected below must come from currentmouse.
  int x = 0, y = 0, b = 1;
  currentmouse(x, y, b);
  EXPECT_EQ((Taken{x, y, b}), (Taken{320, 240, 0}));
}

}  // namespace
