#include "dialogs/choicebox.h"

#include <vector>

#include "device/mouse.h"
#include "platform/graphics.h"
#include "platform/pointer.h"
#include "widgets/bevel.h"
#include "widgets/textbutton.h"
#include "widgets/widgettest.h"

namespace {

// A 20-character title, a line of 40 characters and three buttons of 2, 4
// and 6 characters: the box is 340 x 84 pixels, centred at (150, 198) to
// (490, 282), its buttons (226, 252) to (266, 272), (276, 252) to (332, 272)
// and (342, 252) to (414, 272).
const char* const LINES[] = {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN"};
const char* const BUTTONS[] = {"AB", "ABCD", "ABCDEF"};
const Choice CHOICE = {"ABCDEFGHIJKLMNOPQRST", LINES, 1, BUTTONS, 3};

class ChoiceBoxTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    startmouse();
    fillpattern();
    before = snapshot();
  }

  void run(int expected) {
    EXPECT_EQ(choose(CHOICE), expected);
    EXPECT_TRUE(before == snapshot()) << "the screen under the box was not put back";
    EXPECT_EQ(pointer().hidecount, 0);
    EXPECT_TRUE(backend.finished());
  }

  std::vector<uint8_t> before;
};

TEST_F(ChoiceBoxTest, TheBoxCarriesItsTitleItsLinesAndItsButtons) {
  backend.check([&] {
    EXPECT_TRUE(same(before, 149, 198, 149, 282));
    EXPECT_TRUE(same(before, 491, 198, 491, 282));
    EXPECT_TRUE(same(before, 150, 197, 490, 197));
    EXPECT_TRUE(same(before, 150, 283, 490, 283));
    const std::vector<uint8_t> drawn = snapshot();
    drawbutton(150, 219, 490, 282, 0);
    drawtextbutton(CHOICE.title, 150, 198, 490, 218, 3);
    setcolor(0);
    outtextxy(160, 228, LINES[0]);
    setcolor(15);
    outtextxy(161, 229, LINES[0]);
    drawtextbutton("AB", 226, 252, 266, 272, 0);
    drawtextbutton("ABCD", 276, 252, 332, 272, 0);
    drawtextbutton("ABCDEF", 342, 252, 414, 272, 0);
    EXPECT_TRUE(drawn == snapshot());
  });
  backend.key(27);
  run(2);
}

TEST_F(ChoiceBoxTest, EnterTakesTheFirstButtonAndEscTheLast) {
  backend.key(13);
  run(0);
  backend.key(27);
  run(2);
}

// An extended key takes its second code with it, so an arrow key is no
// Enter; other keys do nothing.
TEST_F(ChoiceBoxTest, OtherKeysDoNothing) {
  backend.extkey(13).key('A').key(8).key(27);
  run(2);
}

// A press counts where it is released: on a button it chooses it, anywhere
// else nothing.
TEST_F(ChoiceBoxTest, APressChoosesTheButtonWhereItIsReleased) {
  const struct {
    int x;
    int y;
    int chosen;
  } cases[] = {{227, 253, 0}, {300, 262, 1}, {413, 271, 2}};
  for (const auto& c : cases) {
    backend.click(271, 262).click(10, 10).move(200, 300).press().move(c.x, c.y).release();
    run(c.chosen);
  }
}

TEST_F(ChoiceBoxTest, AButtonIsHighlightedWhileThePointerIsOverIt) {
  backend.move(300, 262).check([&] { EXPECT_EQ(getpixel(277, 253), 14); });
  backend.move(200, 300).check([&] { EXPECT_NE(getpixel(277, 253), 14); });
  backend.key(27);
  run(2);
}

}  // namespace
