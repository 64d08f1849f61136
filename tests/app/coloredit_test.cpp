// The box that edits a colour of the picture's palette, as the user opens it
// from the colour box or by its key, and what it does to the screen and to
// the undo history.

#include <string>
#include <vector>

#include "app/mainscreen_layout.h"
#include "apptest.h"
#include "dialogs/coloreditor.h"
#include "platform/frame.h"

namespace {

using Box = ColorEditorLayout;

// The middle of colour box cell `index`.
int cellx(int index) {
  return 15 + 20 * (index % 2);
}
int celly(int index) {
  return 41 + 20 * (index / 2);
}

int trackmiddle(int channel) {
  return Box::TRACK_TOP + Box::TRACK_ROWS * channel + Box::TRACK_HEIGHT / 2;
}
// The column at which a thumb grabbed 5 pixels from its start shows level v.
int thumbat(int v) {
  return Box::TRACK_LEFT + 15 + v;
}

// A dot of colour 1 (black at the start) in the view, away from the box.
constexpr int DOT_X = 100, DOT_Y = 100;
// Where the pointer rests meanwhile, away from the dot and the box.
constexpr int AWAY_X = 600, AWAY_Y = 400;

uint32_t shown(int x, int y) {
  std::vector<uint32_t> frame(SCREEN_WIDTH * SCREEN_HEIGHT);
  composeframe(frame.data());
  return frame[y * SCREEN_WIDTH + x];
}

class ColorEditTest : public AppTest {
 protected:
  static bool boxopen(int index) {
    const std::string title = "EDIT COLOUR " + std::to_string(index);
    return shows(Box::LEFT, Box::TOP, Box::LEFT + Box::WIDTH, Box::TOP + 20, [&] {
      drawtextbutton(title.c_str(), Box::LEFT, Box::TOP, Box::LEFT + Box::WIDTH, Box::TOP + 20,
                     LOOK_TITLE);
    });
  }
  // Whether no box is open: the picture, which ends at column 451, shows
  // white where the box would be.
  static bool noboxopen() {
    return count(Box::LEFT, Box::TOP, 451, Box::TOP + Box::HEIGHT, 15) ==
           (451 - Box::LEFT + 1) * (Box::HEIGHT + 1);
  }
  HeadlessBackend& doubleclick(int index) {
    backend.click(cellx(index), celly(index));
    return backend.click(cellx(index), celly(index));
  }
  // Grabs the thumb of `channel` at level `from` and holds it there.
  HeadlessBackend& grab(int channel, int from) {
    return backend.move(thumbat(from), trackmiddle(channel)).press().idle(1);
  }
};

// The second click of a double click on one cell opens the box for the
// cell's index, after picking its colour as any click does.
TEST_F(ColorEditTest, ADoubleClickOnACellOpensTheBoxForItsColour) {
  doubleclick(12);
  settle().check([] {
    EXPECT_TRUE(boxopen(12));
    EXPECT_TRUE(colorsare(12, 15));
  });
  backend.key(KEY_ESCAPE);
  settle().check([] { EXPECT_TRUE(noboxopen()); });
  // With the right button, the cell's colour is colour 2's.
  backend.click(cellx(3), celly(3), 2).click(cellx(3), celly(3), 2);
  settle().check([] {
    EXPECT_TRUE(boxopen(3));
    EXPECT_TRUE(colorsare(12, 3));
  });
  backend.key(KEY_ESCAPE);
  quit();
  run();
}

// Two clicks that are no double click each do what a single click does.
struct TwoClicks {
  const char* name;
  void (*second)(HeadlessBackend& b);
  int col1, col2;
};
const TwoClicks TWO_CLICKS[] = {
    {"too slow", [](HeadlessBackend& b) { b.idle(500).click(cellx(4), celly(4)); }, 4, 15},
    {"another cell", [](HeadlessBackend& b) { b.click(cellx(6), celly(6)); }, 6, 15},
    {"another button", [](HeadlessBackend& b) { b.click(cellx(4), celly(4), 2); }, 4, 4},
    {"a press between", [](HeadlessBackend& b) { b.click(25, 222).click(cellx(4), celly(4)); }, 4,
     4},
    {"pressed on another cell",
     [](HeadlessBackend& b) {
       b.move(cellx(6), celly(6)).press().move(cellx(4), celly(4)).release();
     },
     4, 4},
};

TEST_F(ColorEditTest, ClicksThatAreNoDoubleClickOnlyPickColours) {
  for (const TwoClicks& c : TWO_CLICKS) {
    backend.click(cellx(4), celly(4));
    c.second(backend);
    settle().check([&c] {
      EXPECT_TRUE(noboxopen()) << c.name;
      EXPECT_TRUE(colorsare(c.col1, c.col2)) << c.name;
    });
    // The next click is no double click either.
    backend.idle(500);
  }
  quit();
  run();
}

// "e" opens the box for colour 1, wherever the pointer is.
TEST_F(ColorEditTest, TheKeyEEditsColourOne) {
  backend.click(cellx(9), celly(9)).move(300, 300).idle(500).key('e');
  settle().check([] { EXPECT_TRUE(boxopen(9)); });
  backend.key(KEY_ESCAPE);
  quit();
  run();
}

// While a thumb moves, every pixel of the colour shows the new colour at
// once: the view's and the colour box's, with no pixel drawn again. OK keeps
// it as one step that Ctrl+Z and Ctrl+Y take back and do again.
TEST_F(ColorEditTest, ATrackPreviewsTheColourAndOkKeepsItAsOneStep) {
  dot(DOT_X, DOT_Y);
  Screen before;
  backend.key('e');
  settle().check([&] { before = screen(); });
  grab(0, 0).move(thumbat(0x80), trackmiddle(0)).check([&] {
    EXPECT_EQ(shown(DOT_X, DOT_Y), 0x800000u);
    EXPECT_EQ(shown(cellx(0), celly(0)), 0x800000u);
    EXPECT_EQ(shown(DOT_X + 1, DOT_Y), 0xFFFFFFu);
    for (int y = VIEW_TOP; y < Box::TOP; ++y) {
      for (int x = VIEW_LEFT; x <= VIEW_RIGHT; ++x)
        ASSERT_EQ(screen().pixels[y][x], before.pixels[y][x]) << x << "," << y;
    }
  });
  backend.move(thumbat(0xFF), trackmiddle(0)).release();
  backend.key(KEY_ENTER);
  settle().check([] {
    EXPECT_TRUE(noboxopen());
    EXPECT_EQ(shown(DOT_X, DOT_Y), 0xFF0000u);
    EXPECT_EQ(getpixel(DOT_X, DOT_Y), 0);
  });
  backend.key(KEY_CTRL_Z);
  settle().check([] {
    EXPECT_EQ(shown(DOT_X, DOT_Y), 0x000000u);
    EXPECT_EQ(getpixel(DOT_X, DOT_Y), 0) << "the palette's step, not the dot, was undone";
  });
  backend.key(KEY_CTRL_Y);
  settle().check([] { EXPECT_EQ(shown(DOT_X, DOT_Y), 0xFF0000u); });
  quit();
  run();
}

// Six hex digits typed take the colour; OK keeps it, and a save writes it
// as the colour of the pixels' file index.
TEST_F(ColorEditTest, HexTypedIsKeptAndSaved) {
  dot(DOT_X, DOT_Y).move(AWAY_X, AWAY_Y);
  backend.key('e').type("3c9");
  settle().check([] { EXPECT_EQ(shown(DOT_X, DOT_Y), 0x000000u) << "three digits are no colour"; });
  backend.type("0aF");
  settle().check([] { EXPECT_EQ(shown(DOT_X, DOT_Y), 0x3C90AFu); });
  backend.key(KEY_ENTER);
  settle().check([] { EXPECT_EQ(shown(DOT_X, DOT_Y), 0x3C90AFu); });
  saveas("edited.bmp").check([] {
    const std::string file = contents("edited.bmp");
    const int index = fourbitindex(file, DOT_X - VIEW_LEFT, DOT_Y - VIEW_TOP);
    EXPECT_EQ(getle(file, 54 + 4 * index, 4), 0x3C90AFu);
  });
  backend.key(KEY_CTRL_Z);
  settle().check([] {
    EXPECT_EQ(shown(DOT_X, DOT_Y), 0x000000u);
    EXPECT_TRUE(statusis("UNDO COLOUR"));
  });
  quit();
  run();
}

// CANCEL and Esc put the colour back exactly and keep no step: the undo
// that follows takes back the dot.
TEST_F(ColorEditTest, CancelAndEscapePutTheColourBack) {
  for (const bool button : {true, false}) {
    SCOPED_TRACE(button ? "CANCEL" : "Esc");
    dot(DOT_X, DOT_Y);
    backend.key('e');
    grab(2, 0).move(thumbat(0x40), trackmiddle(2)).release();
    backend.type("123456");
    settle().check([] { EXPECT_EQ(shown(DOT_X, DOT_Y), 0x123456u); });
    if (button) {
      backend.click(Box::CANCEL_LEFT + 20, Box::BUTTON_TOP + 10);
    } else {
      backend.key(KEY_ESCAPE);
    }
    settle().check([] {
      EXPECT_TRUE(noboxopen());
      EXPECT_EQ(shown(DOT_X, DOT_Y), 0x000000u);
      EXPECT_EQ(picturepalette(), VGA_PALETTE);
    });
    backend.key(KEY_CTRL_Z);
    settle().check([] { EXPECT_EQ(getpixel(DOT_X, DOT_Y), 15); });
  }
  quit();
  run();
}

// The second click of a double click as a tap, with "e" typed in the same
// poll: one box opens, and one Esc leaves the main screen as it was.
TEST_F(ColorEditTest, AClickAndTheKeyInOnePollOpenOneBox) {
  backend.click(cellx(10), celly(10));
  backend.tap(cellx(10), celly(10)).withkeys("e");
  settle().check([] { EXPECT_TRUE(boxopen(10)); });
  backend.key(KEY_ESCAPE);
  settle().check([] {
    EXPECT_TRUE(noboxopen());
    EXPECT_EQ(picturepalette(), VGA_PALETTE);
  });
  quit();
  run();
}

}  // namespace
