#include <algorithm>
#include <vector>

#include "app/mainscreen_layout.h"
#include "app/menus.h"
#include "apptest.h"
#include "platform/frame.h"

namespace {

// The frame as it would be presented now.
std::vector<uint32_t> composed() {
  std::vector<uint32_t> frame(SCREEN_WIDTH * SCREEN_HEIGHT);
  composeframe(frame.data());
  return frame;
}

// How many pixels of the rectangle (inclusive) do not show their index in
// `palette`; only the indexes in `indexes` (bit i for index i) are looked at.
int othercolors(const Palette& palette, int left, int top, int right, int bottom,
                uint16_t indexes = 0xFFFF) {
  const std::vector<uint32_t> frame = composed();
  int count = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const int index = getpixel(x, y);
      if ((indexes >> index & 1) == 0) continue;
      if (frame[y * SCREEN_WIDTH + x] != palette[index]) ++count;
    }
  }
  return count;
}

class TwoPalettes : public AppTest {
 protected:
  const Palette picture = complemented();
  // The pointer rests on the vertical scroll bar, away from every rectangle
  // looked at.
  void SetUp() override {
    AppTest::SetUp();
    backend.move(630, 300);
  }
};

// The view, the colour box's cells and the digits of the current colours
// show the picture's colours; the bars, the bevels and the grey around the
// digits keep the VGA colours.
TEST_F(TwoPalettes, ThePictureAndItsColoursShowThePicturePalette) {
  setpicturepalette(picture);
  settle().check([&] {
    EXPECT_EQ(othercolors(picture, VIEW_LEFT, VIEW_TOP, VIEW_LEFT + 399, VIEW_TOP + 399), 0)
        << "the picture in the view";
    EXPECT_EQ(othercolors(VGA_PALETTE, VIEW_LEFT + 400, VIEW_TOP, VIEW_RIGHT, VIEW_BOTTOM), 0)
        << "the view beside the picture";
    EXPECT_EQ(othercolors(VGA_PALETTE, VIEW_LEFT, VIEW_TOP + 400, VIEW_RIGHT, VIEW_BOTTOM), 0)
        << "the view below the picture";
    EXPECT_EQ(othercolors(picture, 5, 31, 44, 190), 0) << "the colour cells";
    EXPECT_EQ(othercolors(picture, 11, 194, 18, 201, 1u << 0), 0) << "digit 1, colour 0";
    EXPECT_EQ(othercolors(picture, 31, 194, 38, 201, 1u << 15), 0) << "digit 2, colour 15";
    EXPECT_EQ(othercolors(VGA_PALETTE, 11, 194, 18, 201, 0xFFFE), 0) << "around digit 1";
    EXPECT_EQ(othercolors(VGA_PALETTE, 0, 0, 639, 22), 0) << "the top bar";
    EXPECT_EQ(othercolors(VGA_PALETTE, 0, 445, 639, 479), 0) << "the scroll and status bars";
    EXPECT_EQ(othercolors(VGA_PALETTE, 0, 211, 51, 444), 0) << "the tool bar";
  });
  quit();
  run();
}

// The view beyond the picture keeps the VGA colours wherever the picture's
// size and the zoom put the picture's edge: after a resize, and zoomed in.
TEST_F(TwoPalettes, TheViewBeyondThePictureKeepsTheVgaColours) {
  setpicturepalette(picture);
  const auto shows = [&](int width, int height) {
    EXPECT_EQ(
        othercolors(picture, VIEW_LEFT, VIEW_TOP, VIEW_LEFT + width - 1, VIEW_TOP + height - 1), 0);
    EXPECT_EQ(othercolors(VGA_PALETTE, VIEW_LEFT + width, VIEW_TOP, VIEW_RIGHT, VIEW_BOTTOM), 0);
    EXPECT_EQ(othercolors(VGA_PALETTE, VIEW_LEFT, VIEW_TOP + height, VIEW_RIGHT, VIEW_BOTTOM), 0);
  };
  backend.move(VIEW_LEFT + 400, VIEW_TOP + 400).idle(10).press().idle(10);
  backend.move(VIEW_LEFT + 150, VIEW_TOP + 100).idle(2).release().idle(10);
  backend.move(630, 300);
  settle().check([&] { shows(150, 100); });
  backend.key('+');
  settle().check([&] { shows(300, 200); });
  quit();
  run();
}

// A menu, a message box or the file chooser drawn over the view shows the
// VGA colours while it is open, and the view its picture's colours again
// once it has closed.
TEST_F(TwoPalettes, BoxesOverTheViewKeepTheVgaColours) {
  setpicturepalette(picture);
  const auto viewinpicture = [&] {
    EXPECT_EQ(othercolors(picture, VIEW_LEFT, VIEW_TOP, VIEW_LEFT + 399, VIEW_TOP + 399), 0);
  };
  backend.key(FILEKEY);
  settle().check([&] {
    EXPECT_EQ(othercolors(VGA_PALETTE, 1, 22, 101, 22 + 20 * MENUS[MENU_FILE].count), 0);
    EXPECT_EQ(othercolors(picture, 102, VIEW_TOP, VIEW_LEFT + 399, VIEW_TOP + 399), 0);
  });
  backend.key(KEY_ESCAPE);
  settle().check(viewinpicture);
  command(FILEKEY, 'o');
  settle().check([&] { EXPECT_EQ(othercolors(VGA_PALETTE, 150, 100, 450, 350), 0); });
  backend.key(KEY_ESCAPE);
  settle().check(viewinpicture);
  open("missing.bmp");
  settle().check([&] {
    const char* const box = "!!FILE NOT FOUND!!";
    EXPECT_TRUE(boxshows(240, 200, box));
    EXPECT_EQ(othercolors(VGA_PALETTE, 240, 200, 340 + textwidth(box), 260), 0);
  });
  backend.key(KEY_ENTER);
  settle().check(viewinpicture);
  quit();
  run();
}

// With the picture in the VGA colours, every pixel of the frame is its index
// in the VGA colours, with a menu open and without.
TEST_F(TwoPalettes, WithTheVgaPaletteEveryPixelIsItsVgaColour) {
  // The screen around the pointer, which covers (630, 300) to (645, 315).
  const auto allvga = [] {
    EXPECT_EQ(othercolors(VGA_PALETTE, 0, 0, 639, 299), 0);
    EXPECT_EQ(othercolors(VGA_PALETTE, 0, 300, 629, 315), 0);
    EXPECT_EQ(othercolors(VGA_PALETTE, 0, 316, 639, 479), 0);
  };
  settle().check(allvga);
  backend.key(FILEKEY);
  settle().check(allvga);
  backend.key(KEY_ESCAPE);
  quit();
  run();
}

}  // namespace

namespace {

// Colours in which every index looks as its inverse does: the pairs c and
// 15 - c share a grey.
Palette pairedgreys() {
  Palette colors;
  for (int c = 0; c < 16; c++)
    colors[c] = 0x111111u * static_cast<uint32_t>(std::min(c, 15 - c) + 4);
  return colors;
}

// How many pixels of the rectangle show the same colour as an inverted
// pixel's inverse would: the inverted ones that do not stand out.
int hidden(const Palette& colors, int left, int top, int right, int bottom) {
  const std::vector<uint32_t> frame = composed();
  int count = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x)
      count += frame[y * SCREEN_WIDTH + x] == colors[15 - getpixel(x, y)];
  }
  return count;
}

// The rubber band of the rectangle tool, drawn by inversion, stands out in
// colours where each index looks as its inverse does, at 1x and zoomed in;
// once the rectangle is drawn the view shows the picture's colours again.
// With the VGA colours it shows the inverse indexes in their VGA colours.
TEST_F(TwoPalettes, InvertedPreviewsStandOutWhateverThePalette) {
  for (const Palette& colors : {pairedgreys(), VGA_PALETTE}) {
    backend.check([colors] { setpicturepalette(colors); });
    choosetool(TOOL_RECTANGLE).move(150, 100).press().move(250, 200);
    settle().check([colors] {
      // The corners, inverted by two sides, come back.
      EXPECT_EQ(hidden(colors, 151, 100, 249, 100), 0) << "the band's top";
      EXPECT_EQ(hidden(colors, 150, 101, 150, 199), 0) << "the band's left";
      if (colors == VGA_PALETTE) {
        EXPECT_EQ(othercolors(VGA_PALETTE, VIEW_LEFT, VIEW_TOP, VIEW_RIGHT, 190), 0);
      }
    });
    backend.release().move(630, 300);
    settle().check([colors] {
      EXPECT_EQ(othercolors(colors, VIEW_LEFT, VIEW_TOP, VIEW_LEFT + 399, 400), 0) << "the view";
    });
  }
  quit();
  run();
}

// Zoomed in, the grid between white pixels is black (index 0), which
// looks as white does in these colours: it stands out in white instead.
TEST_F(TwoPalettes, TheGridStandsOutWhateverThePalette) {
  const Palette colors = pairedgreys();
  backend.check([colors] { setpicturepalette(colors); });
  backend.move(300, 200).key('+').key('+').key('+').move(630, 300);
  settle().check([colors] {
    const std::vector<uint32_t> frame = composed();
    int grid = 0;
    int white = 0;
    for (int y = VIEW_TOP; y < VIEW_BOTTOM; ++y) {
      for (int x = VIEW_LEFT; x < VIEW_RIGHT; ++x) {
        if (getpixel(x, y) != 0) continue;
        ++grid;
        white += frame[y * SCREEN_WIDTH + x] == 0xFFFFFF;
      }
    }
    EXPECT_GT(grid, 1000);
    EXPECT_EQ(white, grid);
  });
  quit();
  run();
}

}  // namespace
