/*
 * The backend counts the frames presented while the tests draw, poll, refresh and sleep on its
 * clock. A frame goes out when something visible has changed and enough time has passed since the
 * last one, whether a refresh, a poll, a delay or long drawing gives the occasion.
 */
#include "platform/pacing.h"

#include "device/mouse.h"
#include "device/pointers.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "support/testsupport.h"

namespace {

class Pacing : public ::testing::Test {
 protected:
  void SetUp() override {
    // The long idle step keeps the script from running out while the tests poll.
    backend.idle(1000);
    startplatform(&backend);
  }
  HeadlessBackend backend;
};

TEST_F(Pacing, PresentsOnlyChangedFramesAtMostEvery16Ms) {
  refreshdisplay();
  EXPECT_EQ(backend.presents(), 1u);
  refreshdisplay();
  EXPECT_EQ(backend.presents(), 1u) << "nothing changed";
  putpixel(1, 1, 4);
  refreshdisplay();
  EXPECT_EQ(backend.presents(), 1u) << "too soon";
  // The change held back above isn't lost: once 16 ms have passed it is presented without being
  // drawn again.
  backend.sleepms(16);
  refreshdisplay();
  EXPECT_EQ(backend.presents(), 2u);
}

TEST_F(Pacing, PointerChangesAndMovesArePresented) {
  refreshdisplay();
  const struct {
    const char* name;
    void (*change)();
  } changes[] = {
      {"shape", [] { changecursor(POINT1, POINT1_X, POINT1_Y); }},
      {"visibility", [] { hidemouse(); }},
      {"position", [] { queuemouse(5, 5, 0); }},
  };
  uint64_t presents = backend.presents();
  for (const auto& c : changes) {
    // 20 ms is more than the 16 ms limit, so a missing frame can only mean that the change went
    // unnoticed.
    backend.sleepms(20);
    c.change();
    refreshdisplay();
    EXPECT_EQ(backend.presents(), ++presents) << c.name;
  }
}

TEST_F(Pacing, LongDrawingPresentsWithoutAdvancingTheScript) {
  refreshdisplay();
  const size_t steps = backend.remaining();
  for (int i = 0; i < 40; ++i) {
    backend.sleepms(20);
    // Nothing here polls or refreshes, so the drawing calls themselves must present. They must not
    // read input, which the unchanged count of remaining steps shows.
    for (int x = 0; x < 4096; ++x) putpixel(x % 640, x / 640, i % 16);
  }
  EXPECT_GE(backend.presents(), 40u);
  EXPECT_EQ(backend.remaining(), steps);
}

// The answer to an input, drawn at once after the poll that took it, is not
// shown half drawn: the poll that follows shows it whole.
TEST_F(Pacing, ShortDrawingIsPresentedWhole) {
  refreshdisplay();
  backend.sleepms(20);
  pollinput(false);
  const uint64_t presents = backend.presents();
  setfillstyle(1, 4);
  bar(0, 0, 279, 19);
  EXPECT_EQ(backend.presents(), presents) << "the box without its text";
  outtextxy(2, 2, "TEXT");
  pollinput(false);
  EXPECT_EQ(backend.presents(), presents + 1);
}

TEST_F(Pacing, DelaySleepsInSlicesAndPresents) {
  putpixel(0, 0, 1);
  delay(100);
  EXPECT_EQ(backend.nowms(), 100u);
  EXPECT_EQ(backend.presents(), 1u);
  EXPECT_EQ(clockms(), 100u);
}

TEST_F(Pacing, IdlePollsLetTheFrameThrough) {
  refreshdisplay();
  putpixel(0, 0, 1);
  // No sleep is needed, as empty polls move the clock on until the frame is due.
  for (int i = 0; i < 20; ++i) pollinput(false);
  EXPECT_EQ(backend.presents(), 2u);
}

}  // namespace
