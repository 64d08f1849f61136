#include "dialogs/helpbox.h"

#include <vector>

#include "device/mouse.h"
#include "platform/input.h"
#include "platform/pointer.h"
#include "widgets/widgettest.h"

namespace {

class HelpBoxTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    startmouse();
    fillpattern();
    before = snapshot();
  }

  void run(int x, int y) {
    showhelp(x, y, "Line");
    EXPECT_TRUE(before == snapshot()) << "the screen under the tip was not put back";
    EXPECT_EQ(pointer().hidecount, 0);
    EXPECT_TRUE(backend.finished());
  }

  // Whether the "Line" tip is drawn with its top-left corner at (x, y).
  void expecttip(int x, int y) {
    const std::vector<uint8_t> drawn = snapshot();
    EXPECT_EQ(count(x, y, x + 35, y + 11, 1) + count(x, y, x + 35, y + 11, 14), 36 * 12);
    EXPECT_TRUE(same(before, x - 1, y - 1, x + 36, y - 1));
    EXPECT_TRUE(same(before, x - 1, y + 12, x + 36, y + 12));
    EXPECT_TRUE(same(before, x - 1, y, x - 1, y + 11));
    EXPECT_TRUE(same(before, x + 36, y, x + 36, y + 11));
    setfillstyle(1, 1);
    bar(x, y, x + 35, y + 11);
    setcolor(14);
    outtextxy(x + 1, y + 1, "Line");
    EXPECT_TRUE(drawn == snapshot());
  }

  std::vector<uint8_t> before;
};

// The tip reads the pointer once after drawing; the script holds it still
// for that read, then the check sees the tip, then the pointer moves.
TEST_F(HelpBoxTest, TipAtItsPlaceGoesOnOnePixelOfMovement) {
  backend.idle(1).check([&] { expecttip(100, 100); }).move(321, 240);
  run(100, 100);
  EXPECT_EQ(screen().color, 14);
  EXPECT_EQ(screen().fillcolor, 1);
}

TEST_F(HelpBoxTest, TipNearTheRightEdgeMovesLeft) {
  backend.idle(1).check([&] { expecttip(602, 100); }).move(320, 241);
  run(620, 100);
}

TEST_F(HelpBoxTest, TipNearTheBottomEdgeMovesUp) {
  backend.idle(1).check([&] { expecttip(100, 466); }).move(319, 240);
  run(100, 475);
}

// The press or release that ends the tip is left for the caller's next poll.
TEST_F(HelpBoxTest, TipStaysWhileNothingChangesAndGoesOnAButtonChangeLeftForTheCaller) {
  int x = 0;
  int y = 0;
  int b = 0;
  backend.idle(1000).check([&] { expecttip(100, 100); }).press();
  run(100, 100);
  mouse_status(&x, &y, &b);
  EXPECT_EQ(b, 1);
  backend.idle(1).release();
  run(100, 100);
  mouse_status(&x, &y, &b);
  EXPECT_EQ(b, 0);
}

// A key typed while the tip shows waits for the caller, and the tip goes on
// resting until the mouse moves instead of polling for it all the while.
TEST_F(HelpBoxTest, AKeyTypedMeanwhileIsLeftQueuedAndTheTipRestsOn) {
  queuekey('a');
  backend.idle(1000).move(321, 240);
  run(100, 100);
  EXPECT_LT(backend.ownpolls(), 100u) << "the tip polled instead of resting";
  EXPECT_TRUE(keyqueued());
}

}  // namespace
