/*
 * Checks the plain, text and image buttons by drawing them on the screen and reading pixels back
 * with getpixel, count and snapshot. Expected counts follow from the rectangles: the outline lies
 * on the given coordinates, and the highlight's yellow frame (colour 14) lies one pixel inside it.
 */
#include "widgets/button.h"

#include <cstring>
#include <vector>

#include "platform/pacing.h"
#include "widgets/bevel.h"
#include "widgets/imagebutton.h"
#include "widgets/textbutton.h"
#include "widgets/widgettest.h"

namespace {

class ButtonTest : public WidgetTest {};

// A button that records the states it is drawn in.
class RecordingButton : public Button {
 public:
  using Button::Button;
  // The calls that press and highlight make arrive here through virtual dispatch; passing them on
  // to the base keeps the pixel checks meaningful.
  void display(int pressed) override {
    states.push_back(pressed);
    Button::display(pressed);
  }
  std::vector<int> states;
};

TEST_F(ButtonTest, IswithinExcludesTheOutline) {
  Button b(10, 20, 30, 40);
  // For the rectangle 10, 20, 30, 40 the inside is x 11 to 29 and y 21 to 39.
  EXPECT_EQ(b.iswithin(11, 21), 1);
  EXPECT_EQ(b.iswithin(29, 39), 1);
  EXPECT_EQ(b.iswithin(10, 30), 0);
  EXPECT_EQ(b.iswithin(30, 30), 0);
  EXPECT_EQ(b.iswithin(20, 20), 0);
  EXPECT_EQ(b.iswithin(20, 40), 0);
}

TEST_F(ButtonTest, PressDrawsPressedThenNormalAndWaits) {
  RecordingButton b(10, 20, 30, 40);
  const unsigned long long start = clockms();
  b.press(0);
  EXPECT_EQ(b.states, (std::vector<int>{1, 0}));
  b.press(200);
  // The start was taken before press(0), so that call must add nothing to the clock.
  EXPECT_EQ(clockms() - start, 200u);
  EXPECT_EQ(getpixel(10, 20), 15);
}

TEST_F(ButtonTest, HighlightIsRaisedWithAYellowFrameInside) {
  RecordingButton b(10, 20, 30, 40);
  b.highlight();
  EXPECT_EQ(b.states, (std::vector<int>{2}));
  EXPECT_EQ(getpixel(10, 20), 15);
  // The frame spans 19 by 19 pixels: two rows of 19 and two columns of 17 without the corners, 72
  // in all.
  EXPECT_EQ(count(11, 21, 29, 39, 14), 2 * 19 + 2 * 17);
  EXPECT_EQ(count(12, 22, 28, 38, 7), 17 * 17);
}

TEST_F(ButtonTest, MoveSetsTheRectangleAndDrawsNothing) {
  Button b(1, 2, 3, 4);
  b.move(50, 60, 70, 80);
  EXPECT_EQ(b.l(), 50);
  EXPECT_EQ(b.t(), 60);
  EXPECT_EQ(b.right, 70);
  EXPECT_EQ(b.bottom, 80);
  EXPECT_EQ(count(0, 0, 639, 479, 0), 640 * 480);
}

TEST_F(ButtonTest, TextButtonKeepsItsOwnLabel) {
  char label[] = "OK";
  TextButton b(label, 100, 100, 140, 120);
  // Overwriting the caller's array shows whether the button holds a copy or only the pointer.
  std::strcpy(label, "NO");
  EXPECT_STREQ(b.text(), "OK");
  b.set(label, 0, 0, 40, 20);
  b.set("CANCEL", 0, 0, 60, 20);
  EXPECT_STREQ(b.text(), "CANCEL");
  EXPECT_EQ(b.right, 60);
  TextButton empty;
  EXPECT_EQ(empty.text(), nullptr);
}

TEST_F(ButtonTest, TextButtonStatesAreThoseOfTheTextBevel) {
  TextButton b("OK", 100, 100, 140, 120);
  for (const int pressed : {0, 1, 2, 3}) {
    SCOPED_TRACE(pressed);
    cleardevice();
    b.display(pressed);
    const std::vector<uint8_t> drawn = snapshot();
    cleardevice();
    drawtextbutton("OK", 100, 100, 140, 120, pressed);
    EXPECT_TRUE(drawn == snapshot());
  }
}

TEST_F(ButtonTest, TextButtonHighlightIsGreenWithYellowTextAndFrame) {
  TextButton b("OK", 100, 100, 140, 120);
  b.highlight();
  EXPECT_EQ(getpixel(100, 100), 15);
  // The second count takes out the yellow pixels of the label's area, leaving the frame alone: 39
  // wide and 19 high, so 78 + 34 = 112.
  EXPECT_EQ(count(101, 101, 139, 119, 14) - count(112, 106, 127, 113, 14), 2 * 39 + 2 * 17);
  EXPECT_GT(count(112, 106, 127, 113, 14), 0);
  EXPECT_EQ(getpixel(105, 110), 2);
}

TEST_F(ButtonTest, TooWideLabelHighlightsOnlyTheFrame) {
  TextButton b("MUCH TOO WIDE", 100, 100, 140, 120);
  b.display(0);
  EXPECT_EQ(count(0, 0, 639, 479, 0), 640 * 480);
  b.highlight();
  EXPECT_EQ(count(101, 101, 139, 119, 14), 2 * 39 + 2 * 17);
  EXPECT_EQ(count(0, 0, 639, 479, 0), 640 * 480 - (2 * 39 + 2 * 17));
}

TEST_F(ButtonTest, ImageButtonHighlightInvertsThePictureUnderTheFrame) {
  fillpattern();
  std::vector<unsigned char> picture(imagesize(300, 300, 319, 319));
  getimage(300, 300, 319, 319, picture.data());
  const std::vector<uint8_t> source = snapshot();
  {
    // This button dies before the next one uses the same buffer, so its destructor must leave the
    // caller's picture alone.
    ImageButton doomed(picture.data(), 0, 0, 21, 21);
    doomed.display(0);
  }
  ImageButton b(picture.data(), 100, 100, 121, 121);
  b.highlight();
  // The picture fills 101 to 120 both ways; the ring between that square and the one a pixel
  // further in is 400 - 324 = 76 pixels.
  EXPECT_EQ(count(101, 101, 120, 120, 14) - count(102, 102, 119, 119, 14), 4 * 19);
  int wrong = 0;
  for (int y = 1; y < 19; ++y) {
    for (int x = 1; x < 19; ++x) {
      // Inversion turns colour c into 15 - c; the loops run from 1 to 18 because the frame covers
      // the picture's outermost pixels.
      wrong += getpixel(101 + x, 101 + y) != 15 - source[(300 + y) * SCREEN_WIDTH + 300 + x];
    }
  }
  EXPECT_EQ(wrong, 0);
  b.reset(200, 200, 221, 221);
  b.display(1);
  EXPECT_TRUE(same(source, 300, 300, 319, 319));
  EXPECT_EQ(getpixel(201, 201), source[300 * SCREEN_WIDTH + 300]);
}

TEST_F(ButtonTest, DestroyingThroughTheBaseReleasesTheLabel) {
  Button* b = new TextButton("OK", 0, 0, 40, 20);
  b->display(0);
  // Deleting through a Button pointer needs a virtual destructor in the base for TextButton's own
  // to run.
  delete b;
  EXPECT_EQ(getpixel(0, 0), 15);
}

}  // namespace
