#include "platform/frame.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/pointer.h"
#include "platform/screen.h"

namespace {

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    startplatform(&backend);
    for (int i = 0; i < 16; ++i) picture[i] = 0x010101u * static_cast<uint32_t>(i);
    setpicturepalette(picture);
    for (int x = 0; x < SCREEN_WIDTH; ++x) putpixel(x, 0, x % 16);
  }
  // The colour that the frame shows at (x, 0).
  uint32_t shown(int x) {
    std::vector<uint32_t> rgb(SCREEN_WIDTH * SCREEN_HEIGHT);
    composeframe(rgb.data());
    return rgb[x];
  }
  HeadlessBackend backend;
  Palette picture{};
};

// An area shows the picture's colour of the indexes it names and the VGA
// colour of the others, and covers lie over it in any order they end.
TEST_F(Frame, AreasAndCoversChooseThePalette) {
  setpicturearea(PictureArea::VIEW, 16, 0, 31, 0, 1u << 3);
  EXPECT_EQ(shown(3), VGA_PALETTE[3]);
  EXPECT_EQ(shown(19), picture[3]);
  EXPECT_EQ(shown(20), VGA_PALETTE[4]);
  setpicturearea(PictureArea::VIEW, 0, 0, SCREEN_WIDTH - 1, 0);
  std::optional<FrameCover> under;
  under.emplace(0, 0, 9, 0);
  {
    const FrameCover over(5, 0, 14, 0);
    under.reset();
    EXPECT_EQ(shown(4), picture[4]);
    EXPECT_EQ(shown(5), VGA_PALETTE[5]);
    EXPECT_EQ(shown(14), VGA_PALETTE[14]);
  }
  EXPECT_EQ(shown(14), picture[14]);
  setpicturearea(PictureArea::VIEW, 1, 0, 0, -1);
  EXPECT_EQ(shown(14), VGA_PALETTE[14]);
}

// The pointer's pixels show in the VGA colours; around its shape, where it
// leaves the screen as it is, a picture area keeps the picture's colours.
TEST_F(Frame, ThePointerLeavesThePictureColoursAroundItsShape) {
  // One white pixel at the hot spot, every other pixel of the shape clear.
  uint16_t shape[32];
  for (int row = 0; row < 16; ++row) {
    shape[row] = row == 0 ? 0x7FFF : 0xFFFF;
    shape[16 + row] = row == 0 ? 0x8000 : 0;
  }
  Pointer& p = pointer();
  p.present = true;
  p.hidecount = 0;
  p.shape = shape;
  int x = 0;
  int y = 0;
  latestmouse(x, y);
  for (int i = 0; i < 16; ++i) putpixel(x + i, y, i);
  setpicturearea(PictureArea::VIEW, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
  std::vector<uint32_t> rgb(SCREEN_WIDTH * SCREEN_HEIGHT);
  composeframe(rgb.data());
  EXPECT_EQ(rgb[y * SCREEN_WIDTH + x], VGA_PALETTE[15]);
  for (int i = 1; i < 16; ++i) EXPECT_EQ(rgb[y * SCREEN_WIDTH + x + i], picture[i]) << i;
}

// A change of the picture's colours changes the screen's version, so the
// frame is presented again; the same colours again change nothing.
TEST_F(Frame, ANewPaletteIsPresented) {
  const uint64_t before = videomemory().version;
  setpicturepalette(VGA_PALETTE);
  EXPECT_GT(videomemory().version, before);
  const uint64_t after = videomemory().version;
  setpicturepalette(VGA_PALETTE);
  EXPECT_EQ(videomemory().version, after);
}

}  // namespace
