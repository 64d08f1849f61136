// The resize handle through the whole program: each new size is a step of its
// own, also when one side only changes, its undo gives back the view of the
// old size, and the handle never makes a side smaller than one pixel.

#include <string>
#include <vector>

#include "apptest.h"
#include "widgets/hscrollbar.h"

namespace {

constexpr int UNDO = 26;
constexpr int REDO = 25;
constexpr int HANDLE = 14;

// Whether the horizontal scroll bar below the view is the one made for a
// picture of `width` columns, its thumb put at the start (a thumb that was
// put is a pixel wider than a fresh one).
bool scrollbarof(int width) {
  return AppTest::shows(52, 445, 622, 460, [width] {
    HScrollBar bar(52, 445, 622, 460, width, 0);
    bar.setcurrent(0);
    bar.display();
  });
}

// The width and height of a saved picture.
uint32_t field(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes.at(at + i));
  return v;
}

class ResizeTest : public AppTest {
 protected:
  // Presses the handle at screen (x, y), moves through `path` and releases
  // at its last point.
  HeadlessBackend& drag(int x, int y, const std::vector<Point>& path) {
    backend.move(x, y).idle(10).press().idle(10);
    for (const Point& p : path) backend.move(p.x, p.y).idle(2);
    backend.release().idle(10);
    return backend.move(300, 300).idle(10);
  }
  // The handle of a w x h picture is on the screen, in the view.
  static bool handleat(int w, int h) { return getpixel(52 + w, 23 + h) == HANDLE; }
};

// A resize that changes the width only, then one that changes the height
// only: each is undone and redone by itself.
TEST_F(ResizeTest, ANewWidthOrANewHeightAloneIsAStep) {
  drag(452, 423, {{252, 423}});
  settle().check([] { EXPECT_TRUE(handleat(200, 400)); });
  drag(252, 423, {{252, 173}});
  settle().check([] { EXPECT_TRUE(handleat(200, 150)); });
  backend.key(UNDO);
  settle().check([] { EXPECT_TRUE(handleat(200, 400)) << "the height comes back"; });
  backend.key(UNDO);
  settle().check([] { EXPECT_TRUE(handleat(400, 400)) << "the width comes back"; });
  backend.key(REDO);
  settle().check([] { EXPECT_TRUE(handleat(200, 400)); });
  backend.key(REDO);
  settle().check([] { EXPECT_TRUE(handleat(200, 150)); });
  quit();
  run();
}

// Undoing a new width shows the old picture from its first column, with the
// scroll bar made for the old width; redoing it does the same for the new.
TEST_F(ResizeTest, UndoingANewWidthGivesBackTheScrollBarAndTheFirstColumn) {
  dot(52, 23);
  // 586 columns are more than the view's 571.
  drag(452, 423, {{638, 423}});
  backend.move(300, 200).wheel(0, 100).idle(10).check(
      [] { EXPECT_NE(getpixel(52, 23), 0) << "scrolled to the right end"; });
  backend.key(UNDO);
  settle().check([] {
    EXPECT_EQ(getpixel(52, 23), 0);
    EXPECT_TRUE(handleat(400, 400));
    EXPECT_TRUE(scrollbarof(400));
  });
  backend.move(300, 200).wheel(0, 100).idle(10);
  backend.key(REDO);
  settle().check([] {
    EXPECT_EQ(getpixel(52, 23), 0);
    EXPECT_TRUE(scrollbarof(586));
  });
  quit();
  run();
}

// The frame's corner stops at the last point right of the first column and
// below the first row: dragged onto either, the picture keeps a side of the
// size before, and it is never smaller than 1 x 1.
TEST_F(ResizeTest, TheHandleOnTheFirstColumnOrRowKeepsTheSideItHad) {
  const struct {
    std::vector<Point> path;
    uint32_t width, height;
  } cases[] = {
      {{{100, 200}, {52, 200}}, 48, 177},
      {{{200, 100}, {200, 23}}, 148, 77},
      {{{100, 200}, {40, 10}}, 48, 177},
      {{{53, 24}, {52, 23}}, 1, 1},
  };
  writepicture("start.bmp", 400, 400, [](int, int) { return 15; });
  for (const auto& c : cases) {
    const Point last = c.path.back();
    SCOPED_TRACE(std::to_string(last.x) + "," + std::to_string(last.y));
    open("start.bmp");
    drag(452, 423, c.path);
    const std::string name = "r" + std::to_string(c.width) + ".bmp";
    saveas(name);
    backend.check([=] {
      const std::string saved = contents(name);
      ASSERT_GE(saved.size(), 26u);
      EXPECT_EQ(field(saved, 18), c.width);
      EXPECT_EQ(field(saved, 22), c.height);
      EXPECT_TRUE(handleat(static_cast<int>(c.width), static_cast<int>(c.height)));
    });
  }
  quit();
  run();
}

}  // namespace
