// Clicks at the seams between the program's loops: a button change is seen
// exactly once, by the loop polling when it came, or by the loop that polls
// next when a waiting loop (a tip, a readout) returned because of it; a loop
// that reads only keys (the logo, the text tool) drops the clicks made
// meanwhile, and the key that passes the logo is taken whole.

#include "app/menus.h"
#include "apptest.h"
#include "platform/keyboard.h"

namespace {

// Places on the main screen.
constexpr int PENCIL_X = 13, PENCIL_Y = 329;  // the pencil's tool button
constexpr int TEXT_X = 35, TEXT_Y = 351;      // the text tool's button
constexpr int CLOSE_X = 625, CLOSE_Y = 10;    // the X button
constexpr int PANEL_X = 25, PANEL_Y = 222;    // the empty panel under the swatches
// A pass without input takes two polls, one for a key and one for the mouse;
// the tip comes up after 101 still passes.
constexpr int TIP_POLLS = 2 * 101 + 2;

bool filemenuopen() {
  return AppTest::menushown(1, 22, 5, MENUS[MENU_FILE].texts) ||
         AppTest::menushown(PANEL_X, PANEL_Y, 5, MENUS[MENU_FILE].texts);
}
bool helpmenuopen() {
  return AppTest::menushown(181, 22, 2, MENUS[MENU_HELP].texts);
}
bool pictureiswhite() {
  return AppTest::count(52, 23, 451, 422, 15) == 400 * 400;
}

using InputSeamsTest = AppTest;

TEST_F(InputSeamsTest, AClickThatEndsAToolTipCounts) {
  const struct {
    const char* name;
    int x, y;
    std::function<bool()> done;
  } cases[] = {
      {"into the picture", 300, 300, [] { return getpixel(300, 300) == 0; }},
      {"onto the red swatch", 10, 80, [] { return colorsare(4, 15); }},
  };
  backend.click(PENCIL_X, PENCIL_Y).move(PENCIL_X + 1, PENCIL_Y);
  for (const auto& c : cases) {
    backend.idle(TIP_POLLS).tap(c.x, c.y);
    settle().check([&c] { EXPECT_TRUE(c.done()) << c.name; });
    backend.move(PENCIL_X + 1, PENCIL_Y);
  }
  quit();
  run();
}

TEST_F(InputSeamsTest, ClicksMadeWhileTypingAreNotActedOnAfterwards) {
  const struct {
    const char* name;
    std::function<void(HeadlessBackend&)> clicks;
    int end;
  } cases[] = {
      {"the X button, then Esc", [](HeadlessBackend& b) { b.click(CLOSE_X, CLOSE_Y); }, KEY_ESCAPE},
      {"a right click, then Esc", [](HeadlessBackend& b) { b.click(PANEL_X, PANEL_Y, 2); },
       KEY_ESCAPE},
      {"a click in the picture, then Enter", [](HeadlessBackend& b) { b.click(300, 300); },
       KEY_ENTER},
      {"a double click", [](HeadlessBackend& b) { b.tap(200, 200); }, KEY_ENTER},
  };
  backend.click(TEXT_X, TEXT_Y);
  for (const auto& c : cases) {
    backend.move(200, 200).press().release();
    c.clicks(backend);
    backend.key(c.end);
    // The main loop is back and answers Alt+F with the FILE menu.
    settle().check([&c] { EXPECT_FALSE(filemenuopen()) << c.name; });
    backend.extkey(KEY_ALT_F);
    settle().check([&c] { EXPECT_TRUE(menushown(1, 22, 5, MENUS[MENU_FILE].texts)) << c.name; });
    backend.key(KEY_ESCAPE);
    settle().check([&c] {
      EXPECT_TRUE(pictureiswhite()) << c.name;
      EXPECT_FALSE(statusis("PAUSED")) << c.name;
    });
  }
  quit();
  run();
}

// The logo comes before the main screen; this fixture starts there.
class LogoTest : public AppTest {
 protected:
  void SetUp() override {
    DiskBuffer::resetcounters();
    startplatform(&backend);
  }
};

TEST_F(LogoTest, TheKeyThatPassesTheLogoIsTakenWholeAndClicksOnItAreDropped) {
  const struct {
    const char* name;
    std::function<void(HeadlessBackend&)> pass;
  } cases[] = {
      {"F1", [](HeadlessBackend& b) { b.extkey(KEY_F1); }},
      {"Alt+F", [](HeadlessBackend& b) { b.extkey(KEY_ALT_F); }},
      {"a click where X will be", [](HeadlessBackend& b) { b.click(CLOSE_X, CLOSE_Y).key(' '); }},
      {"a right click", [](HeadlessBackend& b) { b.click(PANEL_X, PANEL_Y, 2).key(' '); }},
      {"a tap in the picture", [](HeadlessBackend& b) { b.tap(300, 300).key(' '); }},
  };
  for (const auto& c : cases) {
    HeadlessBackend b;
    startplatform(&b);
    DiskBuffer::resetcounters();
    c.pass(b);
    b.idle(20).check([&c] {
      EXPECT_FALSE(filemenuopen()) << c.name;
      EXPECT_FALSE(helpmenuopen()) << c.name;
      EXPECT_TRUE(pictureiswhite()) << c.name;
    });
    b.click(CLOSE_X, CLOSE_Y);
    EXPECT_EQ(pixramain(), 0) << c.name;
    EXPECT_TRUE(b.finished()) << c.name << ": the program ended before the script did";
    EXPECT_TRUE(swapfiles().empty()) << c.name;
  }
}

}  // namespace
