#include "widgets/hscrollbar.h"
#include "widgets/vscrollbar.h"
#include "widgets/widgettest.h"

// Scroll bars that show a page of positions other than their track's length,
// as the zoomed view's bars do, and the thumb set from the owner's side.

namespace {

class ScrollBarPageTest : public WidgetTest {};

TEST_F(ScrollBarPageTest, TheThumbIsTheTrackLessItsShareOfWhatLiesBeyondThePage) {
  // The 550-pixel track of the main screen's bar.
  const struct {
    int range, page, width, phrange;
  } cases[] = {
      {400, 0, 0, 550},    // a page as long as the track, as the bars have at 1x
      {200, 275, 0, 550},  // the page holds the whole range
      {300, 275, 500, 50}, {400, 275, 300, 250},
      {400, 400, 550, 0},  // exactly one page: the thumb fills the track
      {550, 275, 5, 545},  // two pages: the formula's 0 is raised to 5
      {1000, 137, 5, 545},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    HScrollBar bar(52, 445, 622, 460, c.range, 0, c.page);
    EXPECT_EQ(bar.bwidth, c.width);
    EXPECT_EQ(bar.phrange, c.phrange);
    EXPECT_EQ(bar.bb != nullptr, c.width != 0);
  }
}

TEST_F(ScrollBarPageTest, SetCurrentPutsTheThumbWhereADragToThatValueWould) {
  HScrollBar h(52, 445, 622, 460, 700, 0);
  h.setcurrent(350);
  EXPECT_EQ(h.current, 350);
  EXPECT_EQ(h.bb->left, 137);
  EXPECT_EQ(h.bb->right, 537);
  VScrollBar v(623, 23, 638, 444, 450, 0);
  v.setcurrent(450);
  EXPECT_EQ(v.bb->top, 33 + 49);
  EXPECT_EQ(v.bb->bottom, 33 + 49 + 352);
  // A bar without a thumb only keeps the value.
  HScrollBar none(52, 445, 622, 460, 100, 0);
  none.setcurrent(60);
  EXPECT_EQ(none.current, 60);
  EXPECT_EQ(none.bb, nullptr);
}

}  // namespace
