#include <functional>

#include "app/apptest.h"
#include "app/mainscreen_layout.h"
#include "platform/keyboard.h"

// The wheel turned while a menu or the text tool holds the input, which take
// no notches: the view does not jump by them once the main screen has the
// input again, and the wheel works there as before.

namespace {

// The view's corner.
constexpr int LEFT = VIEW_LEFT;
constexpr int TOP = VIEW_TOP;
constexpr int RED = 4;

}  // namespace

class WheelModalTest : public AppTest {
 protected:
  // Turns the wheel three notches down while `holds` has the input, then
  // once more on the main screen.
  void wheelduring(const std::function<void()>& holds) {
    writepicture("big.bmp", 1000, 1000, [](int x, int y) { return x == 0 && y == 0 ? RED : 15; });
    open("big.bmp");
    backend.move(LEFT, TOP).key('+').key('+');
    holds();
    backend.move(LEFT + 1, TOP + 1).check([] { EXPECT_EQ(getpixel(LEFT, TOP), RED); });
    backend.wheel(-1).check([] { EXPECT_NE(getpixel(LEFT, TOP), RED); });
    quit();
    run();
  }
};

TEST_F(WheelModalTest, AMenuTakesNoNotches) {
  wheelduring([this] {
    backend.key(FILEKEY);
    settle();
    backend.wheel(-3);
    settle();
    backend.key(KEY_ESCAPE);
  });
}

TEST_F(WheelModalTest, TheTextToolTakesNoNotches) {
  wheelduring([this] {
    choosetool(TOOL_TEXT).click(LEFT + 300, TOP + 200);
    backend.wheel(-3).key(KEY_ESCAPE);
  });
}
