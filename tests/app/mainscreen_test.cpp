/*
 * Checks how the main screen looks at the start and which pointer shape it shows, by place, by
 * chosen tool and by time at rest. Each test queues input and checks on backend, and run() then
 * plays them in order, so a check sees the pointer and screen left by the steps before it. The
 * chosen tool lasts from step to step, which the tests of buttons and places rely on.
 */
#include <cstdint>

#include "app/startup.h"
#include "apptest.h"
#include "device/pointers.h"
#include "platform/pointer.h"

namespace {

using MainScreenTest = AppTest;

// The first check is queued ahead of all input, since the first pointer movement replaces the
// greeting with READY.
TEST_F(MainScreenTest, StartsWithTheGreetingAndTheNameThenSaysReady) {
  backend
      .check([] {
        EXPECT_TRUE(screenmatches("mainscreen"));
        EXPECT_TRUE(statusis("POWER ON - POWERED BY BRIGHTLOOM"));
        EXPECT_TRUE(nameboxshows("noname.bmp"));
        EXPECT_EQ(pointer().hidecount, 0);
        EXPECT_EQ(pointer().shape, POINT1);
        // The picture store of the canvas; the selection has none yet.
        EXPECT_EQ(swapfiles().size(), 1u);
      })
      .move(25, 222)
      .check([] { EXPECT_TRUE(statusis("READY")); });
  quit();
  run();
}

TEST_F(MainScreenTest, EachToolButtonGivesItsPointerOverThePicture) {
  // Indexed by tool number, so a change in the order of the tools must be made here too.
  const uint16_t* const SHAPES[16] = {PENCIL2, PENCIL2, FILL,    FILL,   PENCIL2, PENCIL2,
                                      PENCIL2, PENCIL2, PENCIL,  RUBBER, DROPPER, PENCIL2,
                                      PENCIL2, PENCIL2, PENCIL2, PENCIL2};
  backend.move(200, 200).check([] { EXPECT_EQ(pointer().shape, PENCIL2); });
  for (int tool = 15; tool >= 0; --tool) {
    SCOPED_TRACE(tool);
    choosetool(tool);
    // Leaving the picture between tools forces the shape to change each time; otherwise a tool
    // sharing its neighbour's shape would pass on the old one.
    backend.move(25, 222).check([] { EXPECT_EQ(pointer().shape, POINT1); });
    // The tool number is captured by value because the loop has ended by the time the check runs.
    backend.move(200, 200).check([&, tool] { EXPECT_EQ(pointer().shape, SHAPES[tool]); });
  }
  quit();
  run();
}

TEST_F(MainScreenTest, ToolButtonsAreHitInsideTheirOutlinesOnly) {
  // The pencil first, then points that lie on no tool, which keep it.
  const int points[][2] = {{3, 233}, {24, 240}, {25, 250}, {14, 409}};
  choosetool(TOOL_PENCIL);
  for (const auto& p : points) backend.click(p[0], p[1]);
  backend.move(200, 200).check([] { EXPECT_EQ(pointer().shape, PENCIL); });
  // The corners of the first and the last button's insides.
  backend.click(45, 407).move(200, 200).check([] { EXPECT_EQ(pointer().shape, PENCIL2); });
  // Choosing the first tool must also release the last one: select is drawn with state 1 and
  // spiral with 0.
  backend.click(4, 234).move(25, 222).check([] {
    EXPECT_TRUE(shows(3, 233, 24, 254, [] {
      drawimagebutton(ToolPictures[TOOL_SELECT].get(), 3, 233, 24, 254, 1);
    }));
    EXPECT_TRUE(shows(25, 387, 46, 408, [] {
      drawimagebutton(ToolPictures[TOOL_SPIRAL].get(), 25, 387, 46, 408, 0);
    }));
  });
  quit();
  run();
}

// (52, 23) and (451, 422) are opposite corners of the 400 x 400 view, and column 452 is just
// outside. The swatches end at row 190, so row 191 has the arrow again.
TEST_F(MainScreenTest, ThePencilShapeComesOnlyOverThePicture) {
  choosetool(TOOL_PENCIL);
  const struct {
    int x, y;
    const uint16_t* shape;
  } places[] = {{10, 40, DROPPER},  {300, 470, POINT1}, {52, 23, PENCIL}, {451, 422, PENCIL},
                {452, 300, POINT1}, {30, 190, DROPPER}, {30, 191, POINT1}};
  for (const auto& p : places) {
    backend.move(p.x, p.y).check(
        [&p] { EXPECT_EQ(pointer().shape, p.shape) << p.x << ", " << p.y; });
  }
  quit();
  run();
}

TEST_F(MainScreenTest, TheRestingArrowChangesFrameAfterTenThousandPasses) {
  // Every pass without input takes two polls: one for a key, one for the mouse.
  backend.move(25, 222).idle(2 * 9990).check([] { EXPECT_EQ(pointer().shape, POINT1); });
  backend.idle(2 * 20).check([] { EXPECT_EQ(pointer().shape, POINT2); });
  backend.idle(2 * 10010).check([] { EXPECT_EQ(pointer().shape, POINT1); });
  quit();
  run();
}

TEST_F(MainScreenTest, TheCloseButtonEndsTheProgram) {
  quit();
  run();
}

}  // namespace
