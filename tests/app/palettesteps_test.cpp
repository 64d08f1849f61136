// The steps that change the picture's colours: a recolouring keeps every
// value, a remapping keeps the look, each one undo step that gives the
// colours (and the values) back; OPEN and NEW bring their colours and undo
// gives the old ones back; the frame shows the colours at once.

#include "app/palettesteps.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/mainscreen.h"
#include "app/mainscreen_layout.h"
#include "apptest.h"
#include "platform/frame.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "store/buffer.h"
#include "store/diskbuffer.h"
#include "support/roomlimit.h"

namespace {

constexpr int UNDO = KEY_CTRL_Z;
constexpr int REDO = KEY_CTRL_Y;

// The VGA colours in another order: value v has colour 15 - v.
Palette reversed() {
  Palette colors;
  for (int v = 0; v < 16; v++) colors[v] = VGA_PALETTE[15 - v];
  return colors;
}

// Two colours: the first eight values black, the others white.
Palette blackwhite() {
  Palette colors;
  for (int v = 0; v < 16; v++) colors[v] = v < 8 ? 0x000000 : 0xFFFFFF;
  return colors;
}

std::vector<uint8_t> values() {
  const Canvas& c = *runningcanvas();
  const uint8_t* bytes = c.buffer()->data();
  return {bytes, bytes + static_cast<size_t>(c.width()) * c.height()};
}

// The colour of each pixel among the picture's colours.
std::vector<uint32_t> looks() {
  const Palette& colors = runningcanvas()->document.palette();
  std::vector<uint32_t> rgb;
  for (uint8_t v : values()) rgb.push_back(colors[v]);
  return rgb;
}

class PaletteSteps : public AppTest {
 protected:
  // A picture of every value, opened.
  void SetUp() override {
    AppTest::SetUp();
    writepicture("all.bmp", 40, 30, [](int x, int y) { return (x + 3 * y) % 16; });
    open("all.bmp");
  }
};

TEST_F(PaletteSteps, ARecolouringKeepsEveryValueAndIsOneStep) {
  auto before = std::make_shared<std::vector<uint8_t>>();
  backend.check([before] {
    *before = values();
    const size_t steps = runningscreen()->history.undoable();
    recolorpicture(*runningscreen(), VGA_PALETTE, "COLOUR");
    EXPECT_EQ(runningscreen()->history.undoable(), steps) << "the same colours are no step";
    recolorpicture(*runningscreen(), complemented(), "COLOUR");
    EXPECT_EQ(runningscreen()->history.undoable(), steps + 1);
    EXPECT_EQ(values(), *before);
    EXPECT_EQ(runningcanvas()->document.palette(), complemented());
    EXPECT_EQ(picturepalette(), complemented());
  });
  backend.key(UNDO);
  settle().check([before] {
    EXPECT_TRUE(statusis("UNDO COLOUR"));
    EXPECT_EQ(runningcanvas()->document.palette(), VGA_PALETTE);
    EXPECT_EQ(picturepalette(), VGA_PALETTE);
    EXPECT_EQ(values(), *before);
  });
  backend.key(REDO);
  settle().check([] {
    EXPECT_TRUE(statusis("REDO COLOUR"));
    EXPECT_EQ(picturepalette(), complemented());
  });
  quit();
  run();
}

// Colours that take every value to one of its own (the map kept), that let
// two values meet (the old bytes kept), and the picture's own.
TEST_F(PaletteSteps, ARemappingKeepsTheLookAndUndoGivesTheValuesBack) {
  for (const Palette& colors : {reversed(), blackwhite(), complemented()}) {
    auto before = std::make_shared<std::vector<uint8_t>>();
    auto after = std::make_shared<std::vector<uint8_t>>();
    backend.check([before, after, colors] {
      *before = values();
      const std::vector<uint32_t> look = looks();
      remappicture(*runningscreen(), colors, "PALETTE");
      *after = values();
      EXPECT_EQ(picturepalette(), colors);
      const std::vector<uint32_t> now = looks();
      for (size_t i = 0; i < now.size(); i++) {
        ASSERT_EQ(now[i], colors[nearestcolor(look[i], colors, (*before)[i])]) << i;
      }
      if (colors == reversed()) {
        EXPECT_EQ(now, look);
      }
    });
    backend.key(UNDO);
    settle().check([before] {
      EXPECT_TRUE(statusis("UNDO PALETTE"));
      EXPECT_EQ(values(), *before);
      EXPECT_EQ(picturepalette(), VGA_PALETTE);
    });
    backend.key(REDO);
    settle().check([after, colors] {
      EXPECT_EQ(values(), *after);
      EXPECT_EQ(picturepalette(), colors);
    });
    backend.key(UNDO);
  }
  quit();
  run();
}

// Where only some values are present, colours that let two absent values
// meet keep the map, not the bytes: the history holds next to nothing.
TEST_F(PaletteSteps, ARemappingOfTheValuesPresentKeepsNoBytes) {
  writepicture("three.bmp", 300, 300, [](int x, int y) { return (x + y) % 3; });
  open("three.bmp");
  Palette colors = VGA_PALETTE;
  colors[2] = VGA_PALETTE[1];  // value 2 goes to 8, where 8 stays
  auto before = std::make_shared<std::vector<uint8_t>>();
  backend.check([before, colors] {
    *before = values();
    const uint64_t kept = runningscreen()->history.footprint();
    remappicture(*runningscreen(), colors, "PALETTE");
    EXPECT_LT(runningscreen()->history.footprint(), kept + 4096);
    EXPECT_EQ(values()[2], 8);
  });
  backend.key(UNDO);
  settle().check([before] { EXPECT_EQ(values(), *before); });
  quit();
  run();
}

// Colours that let two values meet: the mapped values fill a new store, and
// the step holds the old store's bytes as they are, no copy of its bytes in the history's
// file; undo and redo hand the two stores back and forth, each with its
// colours and exactly its pixels.
TEST_F(PaletteSteps, ARemappingWhereValuesMeetHoldsTheOldStore) {
  writepicture("big.bmp", 600, 500, [](int x, int y) { return (x / 3 + y) % 16; });
  open("big.bmp");
  struct Sides {
    std::vector<uint8_t> before, after;
    const DiskBuffer* old = nullptr;
    const DiskBuffer* moved = nullptr;
  };
  auto sides = std::make_shared<Sides>();
  const auto filesize = [] {
    const std::string name = runningscreen()->history.filename();
    return name.empty() ? uintmax_t{0} : std::filesystem::file_size(name);
  };
  backend.check([sides, filesize] {
    sides->before = values();
    sides->old = runningcanvas()->buffer()->diskbuffer;
    const uintmax_t kept = filesize();
    remappicture(*runningscreen(), blackwhite(), "PALETTE");
    sides->after = values();
    sides->moved = runningcanvas()->buffer()->diskbuffer;
    EXPECT_NE(sides->moved, sides->old);
    EXPECT_LT(filesize(), kept + 600 * 500 / 4) << "the old bytes were copied";
    const ColorMap map = nearestmap(VGA_PALETTE, blackwhite());
    for (size_t i = 0; i < sides->before.size(); i++) {
      ASSERT_EQ(sides->after[i], map[sides->before[i]]) << i;
    }
  });
  backend.key(UNDO);
  settle().check([sides] {
    EXPECT_EQ(runningcanvas()->buffer()->diskbuffer, sides->old);
    EXPECT_EQ(values(), sides->before);
    EXPECT_EQ(runningcanvas()->document.palette(), VGA_PALETTE);
    EXPECT_EQ(picturepalette(), VGA_PALETTE);
  });
  backend.key(REDO);
  settle().check([sides] {
    EXPECT_EQ(runningcanvas()->buffer()->diskbuffer, sides->moved);
    EXPECT_EQ(values(), sides->after);
    EXPECT_EQ(runningcanvas()->document.palette(), blackwhite());
    EXPECT_EQ(picturepalette(), blackwhite());
  });
  quit();
  run();
}

// Without room for a new store the values meet in place in the picture's
// own store (here with no room for the history either, which then lets the
// step go).
TEST_F(PaletteSteps, ARemappingWithoutRoomForAStoreMovesTheValuesInPlace) {
  writepicture("big.bmp", 600, 500, [](int x, int y) { return (x / 3 + y) % 16; });
  open("big.bmp");
  backend.check([] {
    const std::vector<uint8_t> before = values();
    const DiskBuffer* old = runningcanvas()->buffer()->diskbuffer;
    {
      const RoomLimit limit(64 * 1024);
      remappicture(*runningscreen(), blackwhite(), "PALETTE");
    }
    EXPECT_EQ(runningcanvas()->buffer()->diskbuffer, old);
    const ColorMap map = nearestmap(VGA_PALETTE, blackwhite());
    const std::vector<uint8_t> after = values();
    for (size_t i = 0; i < before.size(); i++) ASSERT_EQ(after[i], map[before[i]]) << i;
  });
  quit();
  run();
}

// A preview shows other colours with no step and no change of the picture.
TEST_F(PaletteSteps, APreviewShowsColoursUntilThePicturesComeBack) {
  backend.check([] {
    const size_t steps = runningscreen()->history.undoable();
    previewcolors(complemented());
    EXPECT_EQ(picturepalette(), complemented());
    EXPECT_EQ(runningcanvas()->document.palette(), VGA_PALETTE);
    showpicturecolors(*runningscreen());
    EXPECT_EQ(picturepalette(), VGA_PALETTE);
    EXPECT_EQ(runningscreen()->history.undoable(), steps);
  });
  quit();
  run();
}

// OPEN takes a file's own colours, NEW the VGA ones; the undo of either gives
// the colours before back.
TEST_F(PaletteSteps, OpenAndNewBringTheirColoursAndUndoGivesTheOldOnesBack) {
  std::vector<uint32_t> own(16);
  for (int i = 0; i < 16; i++) own[i] = 0x102030u * static_cast<uint32_t>(i) + 7;
  writefile("own.bmp", makebmp({.width = 4,
                                .height = 2,
                                .palette = own,
                                .pixels = std::string("\x01\x23\0\0\x45\x67\0\0", 8)}));
  Palette colors;
  for (int d = 0; d < 16; d++) colors[d] = own[Canvas::getcol(d)];
  open("own.bmp");
  backend.check([colors] { EXPECT_EQ(picturepalette(), colors); });
  backend.key(UNDO);
  settle().check([] { EXPECT_EQ(picturepalette(), VGA_PALETTE); });
  backend.key(REDO);
  settle().check([colors] { EXPECT_EQ(picturepalette(), colors); });
  command(FILEKEY, 'n');
  backend.key(KEY_ESCAPE);
  settle().check([] { EXPECT_EQ(picturepalette(), VGA_PALETTE); });
  backend.key(UNDO);
  settle().check([colors] { EXPECT_EQ(picturepalette(), colors); });
  quit();
  run();
}

}  // namespace
