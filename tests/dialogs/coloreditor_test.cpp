#include "dialogs/coloreditor.h"

#include <optional>
#include <vector>

#include "platform/frame.h"
#include "platform/keyboard.h"
#include "platform/pointer.h"
#include "widgets/bevel.h"
#include "widgets/widgettest.h"

namespace {

using Box = ColorEditorLayout;

constexpr int INDEX = 5;
constexpr uint32_t START = 0x204060;
// Where the thumb of a track is grabbed, from its first pixel.
constexpr int GRIP = 5;

int trackmiddle(int channel) {
  return Box::TRACK_TOP + Box::TRACK_ROWS * channel + Box::TRACK_HEIGHT / 2;
}
int channel(uint32_t rgb, int c) {
  return static_cast<int>(rgb >> (16 - 8 * c) & 0xFF);
}
// The column that a thumb grabbed at GRIP shows level `v` at.
int thumbat(int v) {
  return Box::TRACK_LEFT + 10 + v + GRIP;
}

class ColorEditorTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    startmouse();
    fillpattern();
    Palette colors = VGA_PALETTE;
    colors[INDEX] = START;
    setpicturepalette(colors);
    before = snapshot();
  }

  // Runs the box over the script; the screen under it must come back.
  void run() {
    result = editcolor(INDEX, START, [this](uint32_t rgb) {
      previews.push_back(rgb);
      Palette colors = picturepalette();
      colors[INDEX] = rgb;
      setpicturepalette(colors);
    });
    EXPECT_TRUE(before == snapshot()) << "the screen under the box was not put back";
    EXPECT_EQ(pointer().hidecount, 0);
    EXPECT_TRUE(backend.finished());
  }

  // Drags the thumb of `channel` from level `from` to level `to`.
  void drag(int channel, int from, int to) {
    backend.move(thumbat(from), trackmiddle(channel)).press().idle(1);
    backend.move(thumbat(to), trackmiddle(channel));
    backend.release();
  }

  static bool noticeshows(const char* text) {
    return count(Box::LEFT + 10, Box::NOTICE_TOP, Box::LEFT + 10 + textwidth(text),
                 Box::NOTICE_TOP + 7, 15) > 0;
  }

  // Whether the field shows `text`, black on white.
  static bool fieldshows(const char* text) {
    const std::vector<uint8_t> now = snapshot();
    setfillstyle(1, 15);
    bar(Box::FIELD_LEFT + 1, Box::FIELD_TOP + 1, Box::FIELD_LEFT + 50, Box::FIELD_TOP + 14);
    setcolor(0);
    outtextxy(Box::FIELD_LEFT + 4, Box::FIELD_TOP + 4, text);
    const bool shows = same(now, Box::FIELD_LEFT + 1, Box::FIELD_TOP + 1,
                            Box::FIELD_LEFT + 3 + textwidth(text), Box::FIELD_TOP + 14);
    std::copy(now.begin(), now.end(), &screen().pixels[0][0]);
    return shows;
  }

  std::vector<uint8_t> before;
  std::vector<uint32_t> previews;
  std::optional<uint32_t> result;
};

// The box: its title names the index, the buttons are the program's, the
// swatch shows the index in the picture's colours over the box's VGA ones,
// and Esc gives nothing and changes nothing.
TEST_F(ColorEditorTest, ShowsTheColourAndEscapeLeavesItAsItWas) {
  backend.check([] {
    const std::vector<uint8_t> drawn = snapshot();
    drawtextbutton("EDIT COLOUR 5", Box::LEFT, Box::TOP, Box::LEFT + Box::WIDTH, Box::TOP + 20,
                   LOOK_TITLE);
    drawtextbutton("OK", Box::OK_LEFT, Box::BUTTON_TOP, Box::OK_LEFT + Box::BUTTON_WIDTH,
                   Box::BUTTON_TOP + 20, LOOK_NORMAL);
    drawtextbutton("CANCEL", Box::CANCEL_LEFT, Box::BUTTON_TOP,
                   Box::CANCEL_LEFT + Box::BUTTON_WIDTH, Box::BUTTON_TOP + 20, LOOK_NORMAL);
    EXPECT_TRUE(drawn == snapshot());
    EXPECT_TRUE(fieldshows("204060"));
    std::vector<uint32_t> frame(SCREEN_WIDTH * SCREEN_HEIGHT);
    composeframe(frame.data());
    const int x = (Box::SWATCH_LEFT + Box::SWATCH_RIGHT) / 2;
    const int y = (Box::SWATCH_TOP + Box::SWATCH_BOTTOM) / 2;
    EXPECT_EQ(getpixel(x, y), INDEX);
    EXPECT_EQ(frame[y * SCREEN_WIDTH + x], START);
    // The box's face beside it keeps the VGA colours.
    EXPECT_EQ(frame[y * SCREEN_WIDTH + Box::SWATCH_LEFT - 2], VGA_PALETTE[7]);
  });
  backend.key(KEY_ESCAPE);
  run();
  EXPECT_FALSE(result.has_value());
  EXPECT_TRUE(previews.empty());
  EXPECT_EQ(picturepalette()[INDEX], START);
}

// A thumb dragged hands each level on at once; the field follows, and OK
// gives the colour.
TEST_F(ColorEditorTest, ADraggedTrackIsPreviewedAtOnceAndOkKeepsIt) {
  drag(0, 0x20, 0xF0);
  backend.check([&] {
    ASSERT_FALSE(previews.empty());
    EXPECT_EQ(previews.back(), 0xF04060u);
    EXPECT_EQ(picturepalette()[INDEX], 0xF04060u);
    EXPECT_TRUE(fieldshows("F04060"));
  });
  drag(2, 0x60, 0);
  backend.key(KEY_ENTER);
  run();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, 0xF04000u);
  EXPECT_EQ(previews.back(), 0xF04000u);
}

// Six hex digits, in either case, take the colour and move the tracks; a
// seventh starts anew; Backspace takes one back.
TEST_F(ColorEditorTest, SixHexDigitsTypedTakeTheColour) {
  backend.type("12ab3f").check([&] {
    EXPECT_EQ(previews, std::vector<uint32_t>{0x12AB3F});
    EXPECT_TRUE(fieldshows("12AB3F"));
    // The green thumb stands at 0xAB.
    EXPECT_EQ(getpixel(Box::TRACK_LEFT + 10 + 0xAB, trackmiddle(1) - 7), 15);
    EXPECT_EQ(getpixel(Box::TRACK_LEFT + 10 + 0xAA, trackmiddle(1) - 7), 8);
  });
  backend.type("9").check([&] { EXPECT_TRUE(fieldshows("9")); });
  backend.type("00000").key(KEY_BACKSPACE).type("1").key(KEY_ENTER);
  run();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, 0x900001u);
  EXPECT_EQ(previews.back(), 0x900001u);
}

// A character that is no hex digit is refused with a notice; OK with fewer
// than six digits is refused too; neither changes the colour.
TEST_F(ColorEditorTest, InvalidTextIsRefusedVisiblyAndNeverApplied) {
  backend.type("1z").check([&] {
    EXPECT_TRUE(noticeshows("!!NOT A HEX DIGIT!!"));
    EXPECT_TRUE(fieldshows("1"));
  });
  backend.key(KEY_ENTER).check([&] {
    EXPECT_TRUE(noticeshows("!!TYPE SIX HEX DIGITS!!"));
    EXPECT_TRUE(fieldshows("1"));
  });
  backend.click(Box::OK_LEFT + 20, Box::BUTTON_TOP + 10).check([&] {
    EXPECT_TRUE(noticeshows("!!TYPE SIX HEX DIGITS!!"));
  });
  backend.key(KEY_ESCAPE);
  run();
  EXPECT_FALSE(result.has_value());
  EXPECT_TRUE(previews.empty());
}

// CANCEL, by the button or by Esc, hands the colour it began with back.
TEST_F(ColorEditorTest, CancelPutsTheColourBack) {
  for (const bool button : {true, false}) {
    SCOPED_TRACE(button ? "CANCEL" : "Esc");
    startplatform(&backend);
    startmouse();
    fillpattern();
    before = snapshot();
    previews.clear();
    drag(1, 0x40, 0x99);
    backend.type("ABCDEF");
    if (button) {
      backend.move(Box::CANCEL_LEFT + 20, Box::BUTTON_TOP + 10).press();
    } else {
      backend.key(KEY_ESCAPE);
    }
    run();
    EXPECT_FALSE(result.has_value());
    ASSERT_GE(previews.size(), 2u);
    EXPECT_EQ(previews.back(), START);
    EXPECT_EQ(picturepalette()[INDEX], START);
  }
}

// A click on an arrow steps its level by one, however long the button is
// held within the first delay; held for a second, it repeats.
TEST_F(ColorEditorTest, AClickOnAnArrowStepsOnceAndAHeldOneRepeats) {
  backend.move(Box::TRACK_RIGHT - 4, trackmiddle(2)).press().idle(100).release();
  backend.move(Box::TRACK_LEFT + 4, trackmiddle(0)).press().idle(1).release();
  backend.move(Box::TRACK_RIGHT - 4, trackmiddle(1)).press().idle(1000).release();
  backend.key(KEY_ENTER);
  run();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result & 0xFF00FF, 0x1F0061u);
  const int green = channel(*result, 1);
  EXPECT_GE(green, 0x40 + 15);
  EXPECT_LE(green, 0x40 + 30);
}

}  // namespace
