#include "widgets/menu.h"

#include <set>
#include <utility>
#include <vector>

#include "platform/input.h"
#include "platform/keyboard.h"
#include "platform/pacing.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "widgets/widgettest.h"

namespace {

const char* const FILEITEMS[] = {"NEW", "OPEN", "SAVE", "SAVE AS", "EXIT"};
const char FILELETTERS[] = {0, 0, 0, 'a', 0};

// A menu away from the pointer's starting place (the screen centre), over a
// patterned screen, so that every test can see the screen put back.
class MenuTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    startmouse();
    fillpattern();
    // Taken after the pattern is drawn, as run() compares with it. The pointer is not part of
    // these pixels, so moving it makes no difference.
    before = snapshot();
  }

  // Runs the menu with the script given so far and checks that it leaves
  // the screen, its position and the pointer as they were.
  int run(int opt = 2, int dx = -1, int dy = -1) {
    const int result = menu.domodal(opt, dx, dy);
    EXPECT_TRUE(before == snapshot()) << "the screen under the menu was not put back";
    EXPECT_EQ(menu.x, 200);
    EXPECT_EQ(menu.y, 50);
    EXPECT_EQ(pointer().hidecount, 0);
    // Events left over would mean that the menu returned too early, and they would be played into
    // the next run.
    EXPECT_TRUE(backend.finished());
    return result;
  }

  // Whether item `i` (1-based) wears the raised bar of the mark.
  bool marked(int i) const { return getpixel(menu.x + 1, menu.y + 20 * (i - 1) + 2) == 15; }

  // Five items of 20 rows give a box from (200, 50) to (300, 150), outline included.
  Menu menu{200, 50, 5, FILEITEMS};
  std::vector<uint8_t> before;
};

// Item i (1-based) of the menu at (200, 50) is the band from y 30 + 20 i;
// itemy gives its middle row.
constexpr int itemy(int i) {
  return 40 + 20 * i;
}

TEST_F(MenuTest, EscapeAndEnterWithNothingMarkedCancel) {
  backend.key(27);
  EXPECT_EQ(run(), 0);
  backend.key(13);
  EXPECT_EQ(run(), 0);
}

TEST_F(MenuTest, ArrowsAsideAskForTheNeighbouringMenu) {
  backend.extkey(KEY_LEFT);
  // The negative results keep the neighbour requests apart from 0 for cancel and from the item
  // numbers 1 to 5.
  EXPECT_EQ(run(), -1);
  backend.extkey(KEY_RIGHT);
  EXPECT_EQ(run(), -2);
}

TEST_F(MenuTest, UpFirstMarksTheLastItemAndDownWraps) {
  backend.extkey(KEY_UP).check([&] { EXPECT_TRUE(marked(5)); }).key(13);
  EXPECT_EQ(run(), 5);
  backend.extkey(KEY_DOWN).check([&] {
    EXPECT_TRUE(marked(1));
    EXPECT_FALSE(marked(5));
  });
  backend.extkey(KEY_UP).extkey(KEY_DOWN).extkey(KEY_DOWN).key(13);
  EXPECT_EQ(run(), 2);
  // Each run starts with nothing marked: up, up, down, down goes 5, 4, 5, 1. Had the mark on 2
  // from the previous run been kept, the result would be 2.
  backend.extkey(KEY_UP).extkey(KEY_UP).extkey(KEY_DOWN).extkey(KEY_DOWN).key(13);
  EXPECT_EQ(run(), 1);
}

TEST_F(MenuTest, FirstLettersChooseInEitherCase) {
  // SAVE and SAVE AS share a first letter, and the earlier item wins.
  const std::pair<int, int> cases[] = {{'s', 3}, {'S', 3}, {'e', 5}, {'N', 1}, {'o', 2}};
  for (const auto& [key, item] : cases) {
    SCOPED_TRACE(key);
    backend.key(key);
    EXPECT_EQ(run(), item);
  }
}

// A second letter chooses its item in either case; a first letter still
// wins, and a key 32 away from a second letter chooses nothing.
TEST_F(MenuTest, SecondLettersChooseWhereNoItemBeginsWithThem) {
  menu.letters = FILELETTERS;
  const std::pair<int, int> cases[] = {{'a', 4}, {'A', 4}, {'s', 3}, {'e', 5}, {'!', 0}};
  for (const auto& [key, item] : cases) {
    SCOPED_TRACE(key);
    backend.key(key);
    if (item == 0) backend.key(27);
    EXPECT_EQ(run(), item);
  }
}

TEST_F(MenuTest, UpperCaseArrowLettersMoveTheMark) {
  // "P" shares its code with the down arrow's scan code; "z" matches nothing.
  backend.key('z').key('P').key(13);
  EXPECT_EQ(run(), 1);
}

TEST_F(MenuTest, ClickOnAnItemChoosesIt) {
  backend.move(250, itemy(3)).check([&] { EXPECT_TRUE(marked(3)); }).press().release();
  EXPECT_EQ(run(), 3);
}

TEST_F(MenuTest, ReleaseOnAnotherItemOnlyMovesTheMark) {
  // The press was on item 2, so the release on item 4 chooses nothing. The idle step gives the
  // menu a pass to move its mark before the check.
  backend.move(250, itemy(2)).press().move(250, itemy(4)).release().idle(1);
  backend.check([&] {
    EXPECT_TRUE(marked(4));
    EXPECT_FALSE(marked(2));
  });
  backend.press().release();
  EXPECT_EQ(run(), 4);
}

TEST_F(MenuTest, ClickOutsideCancelsAfterTheRelease) {
  backend.click(400, 300, 2);
  EXPECT_EQ(run(), 0);
  int x = 0, y = 0, b = 0;
  // The menu has waited for the button to come up, so its caller does not see the same click
  // again.
  currentmouse(x, y, b);
  EXPECT_EQ(b, 0);
}

TEST_F(MenuTest, KeyMarkGivesWayToThePointerOverAnotherItem) {
  // The key moves the mark from 2 to 3, and on the next pass the resting pointer takes it back to
  // 2.
  backend.move(250, itemy(2)).extkey(KEY_DOWN).idle(1).check([&] {
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(3));
  });
  backend.key(13);
  EXPECT_EQ(run(), 2);
}

TEST_F(MenuTest, OpensAtTheGivenPlaceOnlyWhenBothAreGiven) {
  backend.check([&] { EXPECT_EQ(std::pair(menu.x, menu.y), std::pair(200, 50)); }).key(27);
  run(2, -1, 10);
  backend.check([&] { EXPECT_EQ(std::pair(menu.x, menu.y), std::pair(300, 100)); }).key(27);
  run(2, 300, 100);
}

TEST_F(MenuTest, BoxIsClampedToTheScreen) {
  backend.check([&] {
    // The right edge may reach 637 and the bottom edge 477. A left of 600 would end at 700, so it
    // becomes 537; a top of 400 would end at 500, so it becomes 377.
    EXPECT_EQ(menu.x, 537);
    EXPECT_EQ(menu.y, 22);
    EXPECT_EQ(getpixel(537, 22), 8);
    EXPECT_EQ(getpixel(637, 122), 15);
  });
  backend.key(27);
  run(2, 600, 22);
  backend.check([&] {
    EXPECT_EQ(menu.y, 377);
    EXPECT_EQ(getpixel(300, 477), 15);
  });
  backend.key(27);
  run(2, 200, 400);
  backend.check([&] { EXPECT_EQ(std::pair(menu.x, menu.y), std::pair(0, 0)); }).key(27);
  run(2, 0, 0);
}

TEST_F(MenuTest, DisplayAndHighlightLooks) {
  cleardevice();
  menu.display();
  EXPECT_EQ(getpixel(200, 50), 8);
  EXPECT_EQ(getpixel(300, 150), 15);
  EXPECT_GT(count(209, 55, 299, 62, 15), 0);
  EXPECT_GT(count(210, 56, 299, 63, 8), 0);
  EXPECT_EQ(count(201, 51, 299, 149, 14), 0);
  menu.highlight(0, itemy(2), 0);
  EXPECT_TRUE(marked(2));
  EXPECT_EQ(getpixel(299, 89), 8);
  // The marked label is looked for two pixels further right and down than a plain one: item 2
  // starts at row 70, so from row 77 instead of 75.
  EXPECT_GT(count(211, 77, 299, 84, 14), 0);
  EXPECT_EQ(count(201, 51, 299, 69, 14) + count(201, 91, 299, 149, 14), 0);
  // A nonzero last argument picks the item by number, whatever the coordinates, and the earlier
  // mark is taken away.
  menu.highlight(0, 0, 5);
  EXPECT_TRUE(marked(5));
  EXPECT_FALSE(marked(2));
}

TEST_F(MenuTest, IswithinNumbersItemsInsideTheFrame) {
  EXPECT_EQ(menu.iswithin(201, 51), 1);
  EXPECT_EQ(menu.iswithin(299, 69), 1);
  EXPECT_EQ(menu.iswithin(299, 70), 2);
  EXPECT_EQ(menu.iswithin(250, 149), 5);
  EXPECT_EQ(menu.iswithin(200, 60), 0);
  EXPECT_EQ(menu.iswithin(300, 60), 0);
  EXPECT_EQ(menu.iswithin(250, 50), 0);
  EXPECT_EQ(menu.iswithin(250, 150), 0);
}

// Whether the random sequence stands `draws` values from its start: its next
// values are those of a fresh sequence after that many.
bool drawn(int draws) {
  // These calls advance the shared sequence and the replay resets it, so a caller must reset it
  // again before measuring anything else.
  const int next[3] = {nextrandom(), nextrandom(), nextrandom()};
  resetrandom();
  for (int n = 0; n < draws; ++n) nextrandom();
  return nextrandom() == next[0] && nextrandom() == next[1] && nextrandom() == next[2];
}

TEST_F(MenuTest, AnimationsTakeTheirDrawsAndDelays) {
  struct Case {
    int t;
    unsigned long long ms;
    int draws;
  };
  // Animation 0 plots 1000 points for each item with two draws a point, which makes 2000 draws an
  // item.
  const Case cases[] = {{0, 50, 5 * 2000}, {1, 100, 0}, {2, 100, 0}, {3, 0, 5 * 4000}, {7, 100, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    cleardevice();
    resetrandom();
    const unsigned long long start = clockms();
    menu.animate(c.t);
    EXPECT_EQ(clockms() - start, c.ms);
    EXPECT_TRUE(drawn(c.draws));
    // Nothing may be drawn outside the box: 50 rows above it and 329 below make 379 full rows, and
    // 200 columns to its left and 339 to its right make 539.
    EXPECT_EQ(count(0, 0, 639, 49, 0) + count(0, 151, 639, 479, 0), 640 * 379);
    EXPECT_EQ(count(0, 50, 199, 150, 0) + count(301, 50, 639, 150, 0), 101 * 539);
  }
}

TEST_F(MenuTest, PixelAnimationTakesTheRowBeforeTheColumn) {
  Menu one(200, 50, 1, FILEITEMS);
  cleardevice();
  resetrandom();
  std::set<std::pair<int, int>> expected;
  for (int n = 0; n < 1000; ++n) {
    // Drawn in a statement of its own because a braced list is evaluated from left to right, which
    // would take the column first. The set absorbs points that are hit twice.
    const int dy = random(20);
    expected.insert({random(100), dy});
  }
  resetrandom();
  one.animate(0);
  int wrong = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 100; ++x) {
      wrong += (getpixel(200 + x, 50 + y) == 7) != (expected.count({x, y}) == 1) ? 1 : 0;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(MenuTest, GrowingAnimationEndsNarrowerThanTheBox) {
  cleardevice();
  menu.animate(1);
  EXPECT_EQ(getpixel(281, 150), 15);
  EXPECT_EQ(getpixel(200, 50), 8);
  EXPECT_EQ(count(282, 50, 300, 150, 0), 19 * 101);
}

}  // namespace
