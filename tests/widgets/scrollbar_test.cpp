/*
 * Checks the geometry of the horizontal and vertical scroll bars and the loop in move() that
 * follows a held button. A test builds a bar, queues pointer input on the scripted backend and
 * only then calls move(), which consumes that input until the release. Expectations passed to
 * check() run inside the loop, so they see the value and thumb in the middle of a drag; those
 * after move() see the final state. The script must therefore be complete, release included,
 * before move() is called.
 */
#include <vector>

#include "platform/pointer.h"
#include "widgets/hscrollbar.h"
#include "widgets/textbutton.h"
#include "widgets/vscrollbar.h"
#include "widgets/widgettest.h"

namespace {

class ScrollBarTest : public WidgetTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it starts the platform on the scripted backend, and the
    // mouse is started on that platform.
    WidgetTest::SetUp();
    startmouse();
  }
};

// Edges are inclusive: a left of 62 with a right of 461 is 400 pixels.
void expectrect(const Button& b, int left, int top, int right, int bottom) {
  EXPECT_EQ(b.left, left);
  EXPECT_EQ(b.top, top);
  EXPECT_EQ(b.right, right);
  EXPECT_EQ(b.bottom, bottom);
}

TEST_F(ScrollBarTest, RangeWithinTheTrackGivesNoThumb) {
  HScrollBar bar(52, 445, 622, 460, 400, 0);
  EXPECT_EQ(bar.bb, nullptr);
  EXPECT_EQ(bar.bwidth, 0);
  // The track is the bar's length less ten pixels for each arrow: 622 - 52 - 20 = 550.
  EXPECT_EQ(bar.phrange, 550);
  expectrect(*bar.lb, 52, 445, 61, 460);
  expectrect(*bar.rb, 613, 445, 622, 460);
  bar.display();
  EXPECT_EQ(count(62, 445, 612, 460, 8), 551 * 16);
  EXPECT_EQ(getpixel(52, 445), 15);
  EXPECT_EQ(bar.iswithin(55, 452), 1);
  EXPECT_EQ(bar.iswithin(619, 452), 1);
  EXPECT_EQ(bar.iswithin(300, 452), 0);
  // Column 61 is the arrow's last, and it does not count as a hit.
  EXPECT_EQ(bar.iswithin(61, 452), 0);
  // Without a thumb the loop returns before it polls: the script is empty.
  bar.move();
  EXPECT_EQ(bar.current, 0);
}

TEST_F(ScrollBarTest, ThumbIsSizedToTheVisibleShare) {
  struct Case {
    int range, width, phrange;
  };
  // The width is twice the track less the range, but at least 5: 1100 - 700 = 400, while 1100 -
  // 1096 = 4 is raised to 5. The travel, phrange, is what the thumb leaves of the 550.
  const Case cases[] = {
      {550, 550, 0}, {700, 400, 150}, {1095, 5, 545}, {1096, 5, 545}, {5000, 5, 545}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    HScrollBar bar(52, 445, 622, 460, c.range, 0);
    EXPECT_EQ(bar.bwidth, c.width);
    EXPECT_EQ(bar.phrange, c.phrange);
    ASSERT_NE(bar.bb, nullptr);
    expectrect(*bar.bb, 62, 445, 61 + c.width, 460);
  }
  VScrollBar v(623, 23, 638, 444, 450, 0);
  EXPECT_EQ(v.bheight, 352);
  EXPECT_EQ(v.phrange, 49);
  expectrect(*v.bb, 623, 33, 638, 384);
  expectrect(*v.lb, 623, 23, 638, 32);
  expectrect(*v.rb, 623, 435, 638, 444);
  EXPECT_STREQ(v.lb->text(), "\xEF");
  EXPECT_STREQ(v.rb->text(), "U");
}

TEST_F(ScrollBarTest, ThumbBuiltAtTheStartWhateverTheCurrent) {
  HScrollBar bar(52, 445, 622, 460, 700, 350);
  expectrect(*bar.bb, 62, 445, 461, 460);
  EXPECT_EQ(bar.iswithin(300, 452), 1);
  EXPECT_EQ(bar.iswithin(500, 452), 0);
}

TEST_F(ScrollBarTest, DragFollowsThePointerAndStopsAtBothEnds) {
  HScrollBar bar(52, 445, 622, 460, 700, 0);
  holdat(100, 452);
  // The pointer has moved 75 of the 150 pixels of travel, so the value is 75 * 700 / 150 = 350 and
  // the thumb's left edge 62 + 75 = 137. A redrawn thumb ends at left + 400, one pixel further
  // than the constructed one.
  backend.move(175, 452).check([&] {
    EXPECT_EQ(bar.current, 350);
    expectrect(*bar.bb, 137, 445, 537, 460);
  });
  backend.move(639, 452).check([&] {
    EXPECT_EQ(bar.current, 700);
    expectrect(*bar.bb, 212, 445, 612, 460);
  });
  backend.move(0, 452).check([&] {
    EXPECT_EQ(bar.current, 0);
    expectrect(*bar.bb, 62, 445, 462, 460);
  });
  // The pointer has left the bar's rows, but a horizontal drag still follows its x.
  backend.move(639, 300).release();
  bar.move();
  EXPECT_EQ(bar.current, 700);
  expectrect(*bar.bb, 212, 445, 612, 460);
  EXPECT_TRUE(backend.finished());
  EXPECT_EQ(pointer().hidecount, 0);
  // Colour 7 is counted inside the thumb's one-pixel border.
  EXPECT_EQ(count(213, 446, 611, 459, 7), 399 * 14);
}

TEST_F(ScrollBarTest, PressAndReleaseOnTheThumbRedrawsOnce) {
  HScrollBar bar(52, 445, 622, 460, 700, 123);
  holdat(100, 452);
  backend.release();
  const uint64_t version = screen().version;
  bar.move();
  // Without any displacement the value is kept, not recomputed from the thumb, which still stands
  // at the start.
  EXPECT_EQ(bar.current, 123);
  EXPECT_GT(screen().version, version);
  EXPECT_EQ(getpixel(62, 445), 15);
}

TEST_F(ScrollBarTest, HeldArrowsStepOncePerPass) {
  HScrollBar bar(52, 445, 622, 460, 700, 0);
  bar.display();
  holdat(55, 452);
  const uint64_t version = screen().version;
  backend.idle(5).check([&] {
    EXPECT_EQ(bar.current, 0);
    EXPECT_EQ(screen().version, version);
  });
  backend.release();
  bar.move();
  EXPECT_EQ(bar.current, 0);

  // Set directly, which leaves the thumb where it was. The first pass steps by two to 701, and
  // later passes add nothing as the value is no longer below the range.
  bar.current = 699;
  holdat(619, 452);
  backend.idle(5).release();
  bar.move();
  EXPECT_EQ(bar.current, 701);
  expectrect(*bar.bb, 212, 445, 612, 460);

  // Every pass steps, the one that sees the release included.
  holdat(55, 452);
  backend.release();
  bar.move();
  EXPECT_EQ(bar.current, 699);
}

TEST_F(ScrollBarTest, BareTrackDoesNothing) {
  HScrollBar bar(52, 445, 622, 460, 700, 10);
  // The thumb ends at 461 and the right arrow starts at 613, so 500 hits neither.
  holdat(500, 452);
  backend.move(550, 452).release();
  bar.move();
  EXPECT_EQ(bar.current, 10);
}

TEST_F(ScrollBarTest, VerticalBarDragsAndStepsAlongY) {
  VScrollBar bar(623, 23, 638, 444, 450, 0);
  holdat(630, 100);
  // 24 of 49 pixels of travel: 24 * 450 / 49 is 220 after truncation.
  backend.move(630, 124).check([&] {
    EXPECT_EQ(bar.current, 220);
    expectrect(*bar.bb, 623, 57, 638, 409);
  });
  backend.move(630, 479).check([&] {
    EXPECT_EQ(bar.current, 450);
    expectrect(*bar.bb, 623, 82, 638, 434);
  });
  backend.move(630, 0).release();
  bar.move();
  EXPECT_EQ(bar.current, 0);
  expectrect(*bar.bb, 623, 33, 638, 385);

  bar.current = 449;
  holdat(630, 440);
  backend.idle(5).release();
  bar.move();
  EXPECT_EQ(bar.current, 451);
  expectrect(*bar.bb, 623, 82, 638, 434);

  holdat(630, 27);
  backend.release();
  bar.move();
  EXPECT_EQ(bar.current, 449);
}

TEST_F(ScrollBarTest, ThumbAsLongAsTheTrackStaysUsable) {
  HScrollBar bar(52, 445, 622, 460, 550, 0);
  holdat(300, 452);
  // The travel is 0 here, so there is no proportion to compute: one pixel to the right already
  // gives the whole range, and returning to the grab point gives 0.
  backend.move(301, 452).check([&] { EXPECT_EQ(bar.current, 550); });
  backend.move(300, 452).check([&] {
    EXPECT_EQ(bar.current, 0);
    expectrect(*bar.bb, 62, 445, 612, 460);
  });
  backend.move(299, 452).release();
  bar.move();
  EXPECT_EQ(bar.current, 0);
  bar.current = 549;
  holdat(619, 452);
  backend.idle(3).release();
  bar.move();
  EXPECT_EQ(bar.current, 551);
  expectrect(*bar.bb, 62, 445, 612, 460);
}

TEST_F(ScrollBarTest, RangeZeroStaysInBounds) {
  HScrollBar wide(0, 0, 100, 15, 0, 0);
  EXPECT_EQ(wide.bb, nullptr);
  wide.move();
  // A track of no length still gets a 5-pixel thumb, with a travel of -5.
  HScrollBar bar(100, 100, 120, 115, 0, 0);
  ASSERT_NE(bar.bb, nullptr);
  EXPECT_EQ(bar.bwidth, 5);
  EXPECT_EQ(bar.phrange, -5);
  holdat(111, 108);
  backend.move(130, 108).check([&] { EXPECT_EQ(bar.current, 0); });
  backend.move(90, 108).release();
  bar.move();
  EXPECT_EQ(bar.current, 0);
  expectrect(*bar.bb, 110, 100, 115, 115);
  holdat(118, 108);
  backend.idle(3).release();
  bar.move();
  EXPECT_EQ(bar.current, 1);
  expectrect(*bar.bb, 110, 100, 115, 115);
  VScrollBar v(100, 100, 115, 120, 0, 0);
  holdat(107, 111);
  backend.move(107, 130).move(107, 90).release();
  v.move();
  EXPECT_EQ(v.current, 0);
  expectrect(*v.bb, 100, 110, 115, 115);
}

}  // namespace
