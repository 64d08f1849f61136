/*
 * Checks the colour box, a grid of sixteen swatches above a panel that shows the two current
 * colours as the digits 1 and 2. Hits are tested by points, and the look by comparison with a
 * hand-made drawing or with snapshots taken before a change. The setters only store a colour;
 * showcolor brings it to the screen.
 */
#include "widgets/colorbox.h"

#include <vector>

#include "widgets/bevel.h"
#include "widgets/widgettest.h"

namespace {

// The main screen's colour box: (4, 30) to (45, 213), black and white.
class ColorBoxTest : public WidgetTest {
 protected:
  ColorBox box{4, 30, 0, 15};
};

TEST_F(ColorBoxTest, RectangleIsFixed) {
  EXPECT_EQ(box.right, 45);
  EXPECT_EQ(box.bottom, 213);
  EXPECT_EQ(box.getcolor1(), 0);
  EXPECT_EQ(box.getcolor2(), 15);
}

TEST_F(ColorBoxTest, IswithinReadsTheSwatchUnderThePoint) {
  box.display();
  struct Case {
    int x, y, result;
  };
  // The result is the colour plus one, leaving 0 for a miss. (44, 190) is in the right column of
  // row (190 - 31) / 20 = 7, so colour 15 gives 16. The outline and the panel count as misses.
  const Case cases[] = {{5, 31, 1},  {44, 190, 16}, {25, 31, 2}, {5, 171, 15},  {45, 100, 0},
                        {4, 100, 0}, {20, 191, 0},  {20, 30, 0}, {20, 190, 15}, {30, 200, 0}};
  for (const Case& c : cases) EXPECT_EQ(box.iswithin(c.x, c.y), c.result) << c.x << "," << c.y;
}

TEST_F(ColorBoxTest, DisplayDrawsGridPanelDigitsNameAndFrame) {
  setcolor(14);
  // A yellow frame is drawn beforehand, so display must repaint it light grey to match.
  rectangle(3, 29, 46, 214);
  box.display();
  std::vector<uint8_t> drawn = snapshot();
  cleardevice();
  drawcolorbox(4, 30);
  drawbutton(4, 192, 45, 213, 1);
  setcolor(0);
  outtextxy(11, 194, "1");
  outtextxy(5, 203, "Pixra");
  setcolor(15);
  outtextxy(31, 194, "2");
  setcolor(7);
  rectangle(3, 29, 46, 214);
  EXPECT_TRUE(drawn == snapshot());
}

TEST_F(ColorBoxTest, HighlightTurnsFrameAndNameYellowOnly) {
  box.display();
  const std::vector<uint8_t> before = snapshot();
  box.highlight();
  EXPECT_EQ(count(3, 29, 46, 29, 14), 44);
  EXPECT_EQ(count(3, 214, 46, 214, 14), 44);
  EXPECT_GT(count(5, 203, 44, 210, 14), 0);
  // The compared area ends at row 202, just above the name, and starts inside the frame.
  EXPECT_TRUE(same(before, 4, 30, 45, 202));
  box.display();
  EXPECT_TRUE(before == snapshot());
}

TEST_F(ColorBoxTest, ShowcolorRecoloursTheDigits) {
  box.display();
  const std::vector<uint8_t> before = snapshot();
  box.setcolor1(12);
  box.setcolor2(7);
  EXPECT_TRUE(before == snapshot());
  box.showcolor();
  int one = 0;
  int wrong = 0;
  for (int y = 194; y < 202; ++y) {
    for (int x = 11; x < 19; ++x) {
      // The digit is black in the earlier snapshot, which tells its pixels from the panel's.
      const bool digit = before[y * SCREEN_WIDTH + x] == 0;
      one += digit ? 1 : 0;
      wrong += getpixel(x, y) != (digit ? 12 : before[y * SCREEN_WIDTH + x]) ? 1 : 0;
    }
  }
  EXPECT_GT(one, 0);
  EXPECT_EQ(wrong, 0);
  // A colour 2 of light grey hides the digit on the panel.
  EXPECT_EQ(count(31, 194, 38, 201, 7), 64);
  EXPECT_TRUE(same(before, 4, 30, 45, 191));
  EXPECT_TRUE(same(before, 4, 202, 45, 213));
}

}  // namespace
