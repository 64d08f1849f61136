/*
 * Checks how a tool bar lays out its buttons, finds the one under a point, and draws the set and
 * highlighted ones. SetUp cuts pictures from a patterned screen and keeps a copy of that screen,
 * then clears it; showspicture later compares the drawn buttons with the copy. Each test builds
 * its own ToolBar over the shared buttons, and the constructor gives them their corners.
 */
#include "widgets/toolbar.h"

#include <memory>
#include <vector>

#include "widgets/imagebutton.h"
#include "widgets/widgettest.h"

namespace {

// Sixteen buttons with 20 x 20 pictures taken from a patterned screen, laid
// out as the main screen's tool bar.
class ToolBarTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    fillpattern();
    for (int i = 0; i < 16; ++i) {
      // Growing the outer vector moves the inner ones without moving their bytes, so the data
      // pointers handed to earlier buttons stay valid.
      pictures.emplace_back(imagesize(0, 0, 19, 19));
      getimage(20 * i, 400, 20 * i + 19, 419, pictures.back().data());
      buttons.push_back(std::make_unique<ImageButton>(pictures.back().data(), 0, 0, 0, 0));
      pointers.push_back(buttons.back().get());
    }
    // Must come before the screen is cleared, since it is the reference for the pictures.
    source = snapshot();
    cleardevice();
  }

  // Whether button i shows its picture plainly in its interior, or inverted
  // inside the yellow frame of the highlight.
  bool showspicture(int i, bool inverted) {
    const ImageButton& b = *pointers[i];
    const int ring = inverted ? 1 : 0;
    for (int y = ring; y < 20 - ring; ++y) {
      for (int x = ring; x < 20 - ring; ++x) {
        const int v = source[(400 + y) * SCREEN_WIDTH + 20 * i + x];
        // The picture starts one pixel inside the button's outline. Inverting turns colour v into
        // 15 - v, so 3 becomes 12.
        if (getpixel(b.left + 1 + x, b.top + 1 + y) != (inverted ? 15 - v : v)) return false;
      }
    }
    return true;
  }

  std::vector<uint8_t> source;
  std::vector<std::vector<unsigned char>> pictures;
  std::vector<std::unique_ptr<ImageButton>> buttons;
  std::vector<ImageButton*> pointers;
};

TEST_F(ToolBarTest, ButtonsFillTheGridRowByRow) {
  ToolBar bar(pointers.data(), 2, 230, 16, 2, 22, 22);
  struct Case {
    int i, left, top, right, bottom;
  };
  // Button i has its left edge at 3 + 22 * (i % 2) and its top at 233 + 22 * (i / 2): button 15 is
  // at (25, 387).
  const Case cases[] = {
      {0, 3, 233, 24, 254}, {1, 25, 233, 46, 254}, {2, 3, 255, 24, 276}, {15, 25, 387, 46, 408}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.i);
    const ImageButton& b = *pointers[c.i];
    EXPECT_EQ(b.left, c.left);
    EXPECT_EQ(b.top, c.top);
    EXPECT_EQ(b.right, c.right);
    EXPECT_EQ(b.bottom, c.bottom);
  }
  EXPECT_EQ(bar.getset(), -1);
}

TEST_F(ToolBarTest, HitTestsExcludeOutlinesAndTheTopEdge) {
  ToolBar bar(pointers.data(), 2, 230, 16, 2, 22, 22);
  // Hit tests number the buttons from 1 and return 0 for none, whereas setbutton and getset count
  // from 0 and use -1.
  EXPECT_EQ(bar.iswithin(4, 234), 1);
  EXPECT_EQ(bar.iswithin(23, 253), 1);
  EXPECT_EQ(bar.iswithin(24, 240), 0);
  EXPECT_EQ(bar.iswithin(25, 240), 0);
  EXPECT_EQ(bar.iswithin(26, 240), 2);
  EXPECT_EQ(bar.iswithin(10, 254), 0);
  EXPECT_EQ(bar.iswithin(10, 255), 0);
  EXPECT_EQ(bar.iswithin(10, 256), 3);
  EXPECT_EQ(bar.iswithin(10, 230), 0);
  EXPECT_EQ(bar.iswithin(10, 231), 0);
  EXPECT_EQ(bar.iswithin(45, 407), 16);
  EXPECT_EQ(bar.iswithin(45, 408), 0);
}

TEST_F(ToolBarTest, SetButtonBoundsAndClearing) {
  ToolBar bar(pointers.data(), 2, 230, 16, 2, 22, 22);
  bar.setbutton(5);
  EXPECT_EQ(bar.getset(), 5);
  // Numbers past the last button are ignored and the set one stays; -1 clears it.
  bar.setbutton(16);
  bar.setbutton(99);
  EXPECT_EQ(bar.getset(), 5);
  bar.setbutton(15);
  EXPECT_EQ(bar.getset(), 15);
  bar.setbutton(-1);
  EXPECT_EQ(bar.getset(), -1);
  // setbutton only records the choice, so nothing appears until display is called.
  EXPECT_EQ(count(0, 0, 639, 479, 0), 640 * 480);
}

TEST_F(ToolBarTest, DisplayShowsTheSetButtonPressed) {
  ToolBar bar(pointers.data(), 2, 230, 16, 2, 22, 22);
  bar.display();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(getpixel(pointers[i]->left, pointers[i]->top), 15) << i;
  bar.setbutton(3);
  bar.display();
  EXPECT_EQ(count(2, 230, 47, 230, 15), 46);
  EXPECT_EQ(count(2, 231, 47, 231, 8), 46);
  EXPECT_EQ(getpixel(48, 230), 0);
  EXPECT_EQ(getpixel(25, 255), 8);
  EXPECT_EQ(getpixel(46, 255), 15);
  EXPECT_EQ(getpixel(3, 255), 15);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(showspicture(i, false)) << i;
}

TEST_F(ToolBarTest, HighlightInvertsTheButtonUnderThePointer) {
  ToolBar bar(pointers.data(), 2, 230, 16, 2, 22, 22);
  bar.setbutton(0);
  bar.display();
  bar.highlight(30, 240);
  EXPECT_EQ(count(2, 230, 47, 231, 14), 2 * 46);
  // The inner count takes away yellow that belongs to the inverted picture, leaving the one-pixel
  // frame: 20 * 20 - 18 * 18 = 76 = 4 * 19.
  EXPECT_EQ(count(26, 234, 45, 253, 14) - count(27, 235, 44, 252, 14), 4 * 19);
  EXPECT_EQ(getpixel(25, 233), 15);
  EXPECT_TRUE(showspicture(1, true));
  // The set button keeps its pressed look under the pointer.
  bar.highlight(10, 240);
  EXPECT_EQ(getpixel(3, 233), 8);
  EXPECT_TRUE(showspicture(0, false));
  EXPECT_TRUE(showspicture(1, false));
  // Outside every button all are plain and only the top edge is yellow.
  bar.highlight(300, 300);
  for (int i = 1; i < 16; ++i) EXPECT_TRUE(showspicture(i, false)) << i;
  EXPECT_EQ(count(2, 230, 47, 231, 14), 2 * 46);
  bar.display();
  // The pictures hold yellow themselves, so the test is that none lies outside the grid of
  // buttons.
  EXPECT_EQ(count(0, 0, 639, 479, 14), count(3, 233, 46, 408, 14));
  EXPECT_EQ(count(2, 230, 47, 230, 15), 46);
}

TEST_F(ToolBarTest, PartlyFilledLastRowLeavesItsCellsEmpty) {
  ToolBar bar(pointers.data(), 100, 100, 3, 2, 22, 22);
  bar.display();
  EXPECT_EQ(getpixel(101, 125), 15);
  // The third button starts the second row, and the cell beside it stays black and gives no hit.
  EXPECT_EQ(count(123, 125, 144, 146, 0), 22 * 22);
  EXPECT_EQ(bar.iswithin(130, 130), 0);
}

}  // namespace
