#include <string>

#include "apptest.h"

namespace {

class ToolDispatchTest : public AppTest {
 protected:
  // Clicks swatch `color` with `buttons`.
  HeadlessBackend& swatch(int color, int buttons) {
    return backend.click(10 + 20 * (color % 2), 40 + 20 * (color / 2), buttons);
  }
  // IMAGE, CLEAR ALL: a white picture again.
  HeadlessBackend& clearall() {
    backend.key(IMAGEKEY).key('c');
    return settle();
  }
  // A press at (x, y) dragged to (x + 30, y + 20) before the release, with
  // polls between the steps as a hand gives them: the tools see the button
  // held, and the loop polls the mouse again before a following key.
  HeadlessBackend& stroke(int x, int y, int buttons) {
    backend.move(x, y).press(buttons);
    settle().move(x + 30, y + 20);
    settle().release();
    return settle();
  }
};

TEST_F(ToolDispatchTest, ColourToolsPaintInColourOneForTheLeftButtonAloneElseColourTwo) {
  swatch(4, 1);
  swatch(1, 2);
  const int tools[] = {2, 4, 6, 8, 11, 12, 13, 14, 15};
  const struct {
    int buttons, color, other;
  } states[] = {{1, 4, 1}, {2, 1, 4}, {3, 1, 4}, {4, 1, 4}};
  for (const int t : tools) {
    choosetool(t);
    for (const auto& s : states) {
      if (t == 11) {
        backend.move(200, 200).press(s.buttons).type("AB").key(13).release();
        settle();
      } else {
        stroke(200, 200, s.buttons);
      }
      backend.check([t, &s] {
        EXPECT_GT(count(52, 23, 451, 422, s.color), 0) << "tool " << t << ", buttons " << s.buttons;
        EXPECT_EQ(count(52, 23, 451, 422, s.other), 0) << "tool " << t << ", buttons " << s.buttons;
      });
      clearall();
    }
  }
  quit();
  run();
}

TEST_F(ToolDispatchTest, PatternToolsAndPasteTellTheLeftButtonFromTheRightOne) {
  // A one-pixel red selection: a red dot, copied with the select tool.
  swatch(4, 1);
  choosetool(TOOL_PENCIL);
  backend.click(60, 30);
  choosetool(TOOL_SELECT);
  backend.click(60, 30);
  settle();
  clearall();
  const struct {
    int tool, buttons, color;
  } cases[] = {
      {5, 1, 4}, {5, 2, 11}, {5, 3, -1}, {5, 4, -1},  // pattern brush
      {7, 1, 4}, {7, 2, 11}, {7, 3, -1},              // pattern spray
      {1, 1, 4}, {1, 2, 11}, {1, 4, -1},              // paste
  };
  for (const auto& c : cases) {
    choosetool(c.tool);
    stroke(200, 200, c.buttons).check([&c] {
      const int white = count(52, 23, 451, 422, 15);
      if (c.color < 0) {
        EXPECT_EQ(white, 400 * 400) << c.tool << " " << c.buttons;
      } else {
        EXPECT_GT(count(52, 23, 451, 422, c.color), 0) << c.tool << " " << c.buttons;
        EXPECT_EQ(white + count(52, 23, 451, 422, c.color), 400 * 400)
            << c.tool << " " << c.buttons;
      }
    });
    clearall();
  }
  // A select press with both buttons keeps the selection.
  choosetool(TOOL_SELECT);
  stroke(100, 100, 3);
  choosetool(TOOL_PASTE);
  stroke(200, 200, 1).check([] { EXPECT_EQ(count(52, 23, 451, 422, 4), 1); });
  quit();
  run();
}

TEST_F(ToolDispatchTest, TheDropperTakesThePictureColourUnderThePointer) {
  swatch(4, 1);
  choosetool(TOOL_PENCIL);
  backend.click(100, 100);
  choosetool(TOOL_DROPPER);
  backend.click(100, 100, 2).check([] { EXPECT_TRUE(colorsare(4, 4)); });
  backend.click(200, 200, 1).check([] { EXPECT_TRUE(colorsare(15, 4)); });
  backend.click(100, 100, 3).check([] { EXPECT_TRUE(colorsare(15, 4)); });
  quit();
  run();
}

TEST_F(ToolDispatchTest, TheStatusSaysPausedWhileAToolRunsAndReadyAfter) {
  choosetool(TOOL_PENCIL);
  backend.move(200, 200).press();
  settle().check([] { EXPECT_TRUE(statusis("PAUSED")); });
  backend.move(210, 210).release();
  settle().check([] { EXPECT_TRUE(statusis("READY")); });
  quit();
  run();
}

TEST_F(ToolDispatchTest, TheReadOutGivesThePointersPlaceInTheViewWithoutTheScroll) {
  writepicture("big.bmp", 1000, 500, [](int x, int y) { return (x / 10 + y / 50) % 16; });
  backend.move(60, 60).move(52, 23).check([] { EXPECT_TRUE(positionis("000,000")); });
  backend.move(60, 123).check([] { EXPECT_TRUE(positionis("008,100")); });
  // Off the 400 x 400 picture the field keeps its last text.
  backend.move(500, 100).check([] { EXPECT_TRUE(positionis("008,100")); });
  open("big.bmp");
  backend.move(600, 400).move(622, 444).check([] { EXPECT_TRUE(positionis("570,421")); });
  // The thumb of a 1000-pixel range is 100 pixels wide with 450 of travel:
  // 45 pixels to the right scroll by 100 columns.
  backend.move(300, 300).check([] { EXPECT_TRUE(positionis("248,277")); });
  backend.move(112, 452).press();
  settle().move(157, 452).release();
  backend.move(200, 200).check([] {
    EXPECT_TRUE(positionis("148,177"));
    EXPECT_EQ(getpixel(52, 23), 10);
    EXPECT_EQ(getpixel(621, 23), (669 / 10) % 16);
  });
  // The vertical bar keeps its range of 450: a thumb of 352 pixels with 49
  // of travel, the whole of which scrolls down by 450 rows.
  backend.move(630, 100).press();
  settle().move(630, 149).release();
  backend.move(200, 200).check([] {
    EXPECT_TRUE(positionis("148,177"));
    EXPECT_EQ(getpixel(52, 23), (10 + 9) % 16);
    EXPECT_EQ(getpixel(52, 72), (10 + 9) % 16);
    EXPECT_EQ(getpixel(52, 73), 0) << "the picture ends after 50 rows";
    EXPECT_TRUE(shows(623, 82, 638, 434, [] { drawbutton(623, 82, 638, 434, 0); }));
  });
  quit();
  run();
}

TEST_F(ToolDispatchTest, AWidePictureScrollsBeyondColumn32767) {
  // A 5-pixel thumb with 545 pixels of travel over 40000 columns: dragged
  // 476 pixels it stands for column 34935.
  writepicture("long.bmp", 40000, 1, [](int x, int) { return x / 1000 % 16; });
  open("long.bmp");
  backend.move(64, 452).press();
  settle().move(540, 452).release();
  settle().check([] {
    EXPECT_EQ(getpixel(52, 23), 34 % 16);
    EXPECT_EQ(getpixel(117, 23), 35 % 16);
  });
  quit();
  run();
}

TEST_F(ToolDispatchTest, AKeyReadBeforeTheMouseIsPolledAgainDoesNotHandThePressToTheToolOnceMore) {
  // A pencil stroke right, then down. Whether or not the mouse is polled
  // before the next key, the stroke was the press's one use: the key's pass
  // does not give it to the pencil again, which would join the press point
  // to where the pointer is.
  const struct {
    bool poll;
    int x;
  } cases[] = {{true, 100}, {false, 250}};
  choosetool(TOOL_PENCIL);
  for (const auto& c : cases) {
    backend.move(c.x, 100).press();
    settle().move(c.x + 50, 100);
    settle().move(c.x + 50, 150);
    settle().release();
    if (c.poll) settle();
    backend.key('a');
    settle().check([&c] {
      EXPECT_EQ(getpixel(c.x + 25, 125), 15) << c.poll;
      EXPECT_EQ(getpixel(c.x + 50, 125), 0) << c.poll;
    });
  }
  quit();
  run();
}

TEST_F(ToolDispatchTest, APressThatBeganOutsideThePictureIsNotGivenToTheTool) {
  choosetool(TOOL_PENCIL);
  backend.move(25, 222).press().move(200, 200).release();
  settle().check([] { EXPECT_EQ(count(52, 23, 451, 422, 15), 400 * 400); });
  quit();
  run();
}

TEST_F(ToolDispatchTest, RestingOnTheHandleFramesThePictureAndDraggingItResizesIt) {
  backend.move(452, 423);
  settle().check([] {
    EXPECT_EQ(getpixel(51, 22), 14);
    EXPECT_EQ(getpixel(452, 300), 14);
  });
  // Released there, the pointer rests on the new handle, which frames the
  // picture again until the pointer leaves.
  backend.press();
  settle().move(252, 123).release();
  settle().check([] { EXPECT_EQ(getpixel(51, 22), 14); });
  backend.move(300, 300).check([] {
    EXPECT_EQ(getpixel(51, 22), 0) << "the frame is gone";
    EXPECT_EQ(getpixel(252, 123), 14);
    EXPECT_EQ(count(52, 23, 251, 122, 15), 200 * 100);
    EXPECT_EQ(count(52, 23, 621, 443, 15), 200 * 100);
  });
  quit();
  run();
}

}  // namespace
