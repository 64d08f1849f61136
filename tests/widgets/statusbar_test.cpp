/*
 * Checks a status bar that stores texts first and draws them later. settext keeps a text and sets
 * a bit in change, 1 for the first field and 2 for the second; display draws what is pending and
 * clears the bits. Field numbers differ between the calls: settext takes 0 for the first field,
 * display takes 1 for it and 0 for both.
 */
#include "widgets/statusbar.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/pointer.h"
#include "widgets/bevel.h"
#include "widgets/widgettest.h"

namespace {

// The main screen's status bar: first field x 1-480, second x 481-638.
class StatusBarTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    startmouse();
  }

  // Whether field 1 or 2 shows `text` as it is drawn there.
  bool shows(int field, const char* text) {
    // Draws the expected text over the field and sees whether any pixel changes. The saved pixels
    // are then put back, so the check leaves no trace on the screen.
    const std::vector<uint8_t> drawn = snapshot();
    if (field == 1) {
      drawtextbutton(text, 1, 464, 480, 478, 1);
    } else {
      drawtextbutton(text, 481, 464, 638, 478, 1);
    }
    const bool equal = drawn == snapshot();
    std::copy(drawn.begin(), drawn.end(), &screen().pixels[0][0]);
    return equal;
  }

  StatusBar bar{0, 463, 639, 479};
};

TEST_F(StatusBarTest, StartsEmptyAndDrawsBothFields) {
  EXPECT_EQ(bar.change, 0);
  bar.settext("READY", 0);
  bar.settext("12,34", 2);
  EXPECT_EQ(bar.change, 3);
  bar.display(0);
  EXPECT_EQ(bar.change, 0);
  EXPECT_EQ(getpixel(0, 463), 15);
  EXPECT_EQ(getpixel(639, 479), 8);
  EXPECT_EQ(getpixel(1, 464), 8);
  EXPECT_EQ(getpixel(480, 478), 15);
  EXPECT_EQ(getpixel(481, 464), 8);
  EXPECT_EQ(getpixel(638, 478), 15);
  EXPECT_TRUE(shows(1, "READY"));
  EXPECT_TRUE(shows(2, "12,34"));
  EXPECT_EQ(pointer().hidecount, 0);
}

TEST_F(StatusBarTest, SettextRecordsChangesAsBits) {
  bar.settext("READY", 0);
  EXPECT_EQ(bar.change, 1);
  bar.display(1);
  bar.settext("READY", 0);
  EXPECT_EQ(bar.change, 0);
  // The first field already holds this text, so the second does not take it and no bit is set.
  bar.settext("READY", 2);
  EXPECT_EQ(bar.change, 0);
  EXPECT_EQ(bar.message2, "");
  bar.settext("1,1", 2);
  EXPECT_EQ(bar.change, 2);
  bar.settext("1,1", 2);
  EXPECT_EQ(bar.change, 2);
  bar.settext("PAUSED", 0);
  EXPECT_EQ(bar.change, 3);
}

TEST_F(StatusBarTest, LastTextBeforeADisplayIsShown) {
  bar.display(0);
  bar.settext("FIRST", 0);
  bar.settext("SECOND", 0);
  EXPECT_EQ(bar.change, 1);
  bar.display(1);
  EXPECT_TRUE(shows(1, "SECOND"));
}

TEST_F(StatusBarTest, FirstFieldDisplayClearsThePendingSecond) {
  bar.settext("OLD", 2);
  bar.display(0);
  bar.settext("READY", 0);
  bar.settext("NEW", 2);
  // This clears both bits, so the display(2) below finds nothing to draw: the second field goes on
  // showing OLD while message2 holds NEW.
  bar.display(1);
  const std::vector<uint8_t> after = snapshot();
  bar.display(2);
  EXPECT_EQ(bar.change, 0);
  EXPECT_TRUE(after == snapshot());
  EXPECT_TRUE(shows(1, "READY"));
  EXPECT_TRUE(shows(2, "OLD"));
  EXPECT_EQ(bar.message2, "NEW");
}

TEST_F(StatusBarTest, NothingPendingDrawsNothingAndLeavesThePointer) {
  bar.display(0);
  const std::vector<uint8_t> before = snapshot();
  // An unchanged version shows that display left the pointer alone when it had nothing to draw.
  const uint64_t version = pointer().version;
  bar.display(1);
  bar.display(2);
  bar.display(5);
  EXPECT_TRUE(before == snapshot());
  EXPECT_EQ(pointer().version, version);
}

TEST_F(StatusBarTest, LongTextsAreKeptWhole) {
  const char* hint = "ColorBox : Select Colors (1 Left Button)(2 Right Button)";
  bar.settext(hint, 0);
  bar.display(1);
  EXPECT_EQ(bar.message1, hint);
  EXPECT_TRUE(shows(1, hint));
  const std::string coordinates(30, '9');
  bar.settext(coordinates.c_str(), 2);
  EXPECT_EQ(bar.message2, coordinates);
  bar.settext(coordinates.c_str(), 2);
  EXPECT_EQ(bar.change, 2);
}

TEST_F(StatusBarTest, TextTooWideForItsFieldLeavesTheOldPicture) {
  bar.settext("READY", 0);
  bar.settext("1,1", 2);
  bar.display(0);
  const std::vector<uint8_t> before = snapshot();
  // At 8 pixels a character, 61 characters need 488 pixels and the field has 480. The 20
  // characters below need 160 of 158.
  const std::string wide(61, 'W');
  bar.settext(wide.c_str(), 0);
  bar.display(1);
  bar.settext("12345678901234567890", 2);
  bar.display(2);
  EXPECT_TRUE(before == snapshot());
  // The text is stored even though it could not be drawn.
  EXPECT_EQ(bar.message1, wide);
}

}  // namespace
