/*
 * Opens the message box over a patterned screen and checks its look, the keys and clicks that
 * close it, and that it leaves no trace. Steps are queued first; showmessage then uses them up
 * until one closes the box, and checks between them see it open. run() compares the screen with a
 * snapshot from SetUp, so the pattern must be drawn before that snapshot is taken.
 */
#include "dialogs/messagebox.h"

#include <vector>

#include "device/mouse.h"
#include "platform/pacing.h"
#include "platform/pointer.h"
#include "widgets/bevel.h"
#include "widgets/widgettest.h"

namespace {

// A 20-character message at (100, 100): the box spans (100, 100) to
// (360, 160) and its OK button (190, 130) to (270, 150).
const char* const MESSAGE = "ABCDEFGHIJKLMNOPQRST";

class MessageBoxTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    startmouse();
    fillpattern();
    before = snapshot();
  }

  void run() {
    showmessage(100, 100, MESSAGE);
    EXPECT_TRUE(before == snapshot()) << "the screen under the box was not put back";
    EXPECT_EQ(pointer().hidecount, 0);
    EXPECT_TRUE(backend.finished());
  }

  // Whether the box is on the screen, with its OK button in face colour `face`.
  void expectbox(int face) {
    EXPECT_EQ(getpixel(100, 100), 15);
    EXPECT_EQ(getpixel(101, 101), 1);
    EXPECT_EQ(getpixel(360, 100), 8);
    EXPECT_EQ(getpixel(100, 121), 15);
    EXPECT_EQ(getpixel(360, 160), 8);
    EXPECT_EQ(getpixel(190, 130), 15);
    EXPECT_EQ(getpixel(270, 150), 8);
    EXPECT_EQ(getpixel(195, 140), face);
    // The column and the row just outside the box must still hold the pattern.
    EXPECT_TRUE(same(before, 361, 100, 361, 160));
    EXPECT_TRUE(same(before, 100, 161, 361, 161));
  }

  std::vector<uint8_t> before;
};

TEST_F(MessageBoxTest, BoxCarriesTheMessageInItsTitle) {
  backend.check([&] {
    expectbox(7);
    const std::vector<uint8_t> drawn = snapshot();
    // The expected box is painted over the real one, so any pixel that differs changes the
    // snapshot.
    drawtextbutton(MESSAGE, 100, 100, 360, 120, 3);
    drawbutton(100, 121, 360, 160, 0);
    drawtextbutton("OK", 190, 130, 270, 150, 0);
    EXPECT_TRUE(drawn == snapshot());
  });
  backend.key(13);
  run();
}

TEST_F(MessageBoxTest, EscapeCloses) {
  backend.key(27);
  run();
}

TEST_F(MessageBoxTest, PressOnOkShowsThePressAndCloses) {
  const unsigned long long start = clockms();
  backend.move(200, 140).press();
  run();
  // The pressed button has to stay visible for at least 200 milliseconds before the box goes.
  EXPECT_GE(clockms() - start, 200u);
}

TEST_F(MessageBoxTest, PressElsewhereDoesNothing) {
  // The second and third clicks land on the button's left and bottom border, which do not count as
  // inside.
  backend.click(400, 300).click(190, 140).click(200, 150).check([&] { expectbox(7); }).key(27);
  run();
}

TEST_F(MessageBoxTest, OtherKeysTakeTheNextKeyWithThem) {
  // The first Enter is swallowed along with the A, so the box is still open at the check and needs
  // the second one.
  backend.key('A').key(13).check([&] { expectbox(7); }).key(13);
  run();
}

TEST_F(MessageBoxTest, OkIsHighlightedWhileThePointerIsOverIt) {
  backend.move(200, 140).check([&] { expectbox(2); });
  backend.move(201, 141).check([&] { EXPECT_EQ(getpixel(191, 131), 14); });
  backend.move(400, 300).check([&] { expectbox(7); });
  backend.key(27);
  run();
}

// A box opened while its caller hides the pointer shows it while it waits,
// and hides it again as often on its way out.
TEST_F(MessageBoxTest, WaitsWithThePointerShownAndGivesBackTheHideCounter) {
  for (const int hides : {0, 1, 2}) {
    for (int i = 0; i < hides; ++i) hidemouse();
    backend.check([] { EXPECT_EQ(pointer().hidecount, 0); }).key(27);
    showmessage(100, 100, MESSAGE);
    // Two hides leave the counter at -2 after the box, although it was 0 while the box waited.
    EXPECT_EQ(pointer().hidecount, -hides);
    for (int i = 0; i < hides; ++i) showmouse();
  }
  EXPECT_TRUE(backend.finished());
}

}  // namespace
