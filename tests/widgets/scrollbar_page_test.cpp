#include "widgets/hscrollbar.h"
#include "widgets/vscrollbar.h"
#include "widgets/widgettest.h"

// Scroll bars that show a page of positions other than their track's length,
// as the zoomed view's bars do, and the thumb set from the owner's side.

namespace {

class ScrollBarPageTest : public WidgetTest {};

TEST_F(ScrollBarPageTest, TheThumbIsTheViewsShareOfTheTrack) {
  // The 550-pixel track of the main screen's bar; with a page, the range is
  // what lies beyond it.
  const struct {
    int range, page, width, phrange;
  } cases[] = {
      {400, 0, 0, 550},      // no page: the bar of 1x, without a thumb below 550
      {700, 0, 400, 150},    // and 2 x 550 - 700 above it
      {0, 275, 0, 550},      // the page holds everything
      {258, 142, 195, 355},  // 400 pixels at 4x: 142 of them shown
      {115, 285, 391, 159},  // and at 2x
      {285, 285, 275, 275},  // half of it shown
      {15983, 17, 5, 545},   // 16,000 pixels at 32x: the share is raised to 5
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
