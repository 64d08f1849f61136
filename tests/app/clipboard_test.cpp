// Ctrl+C offers the selection on the desktop's clipboard as a PNG and a BMP
// file; Ctrl+V takes the clipboard's picture as the selection, from its PNG
// file where there is one, ready for the paste tool, and says when there is
// none.

#include <functional>
#include <string>
#include <vector>

#include "apptest.h"
#include "bmp/bmp_codec.h"
#include "files/picturefiles.h"
#include "platform/palette.h"
#include "png/png_codec.h"

namespace {

class Clipboard : public AppTest {
 protected:
  static std::vector<uint8_t> bytesof(const std::string& s) { return {s.begin(), s.end()}; }
  // The file of `format` of a w x h picture whose pixel (x, y) has the
  // display colour color(x, y).
  static std::vector<uint8_t> pictureof(const Format& format, uint32_t w, uint32_t h,
                                        int (*color)(int, int)) {
    std::vector<uint8_t> pixels;
    for (uint32_t y = 0; y < h; ++y) {
      for (uint32_t x = 0; x < w; ++x) {
        pixels.push_back(static_cast<uint8_t>(color(static_cast<int>(x), static_cast<int>(y))));
      }
    }
    return encodepicture(format, pixels.data(), w, h, VGA_PALETTE);
  }
  // Whether `file` is a w x h picture of color(x, y).
  static bool showspicture(const std::vector<uint8_t>& file, uint32_t w, uint32_t h,
                           int (*color)(int, int)) {
    Picture picture;
    if (decodepicture(file.data(), file.size(), picture) != ReadResult::DONE) return false;
    if (picture.width != w || picture.height != h) return false;
    for (uint32_t y = 0; y < h; ++y) {
      for (uint32_t x = 0; x < w; ++x) {
        if (picture.store->data()[y * w + x] != color(static_cast<int>(x), static_cast<int>(y))) {
          return false;
        }
      }
    }
    return true;
  }
};

TEST_F(Clipboard, WithoutAPictureCtrlVSaysSoAndCtrlCWithoutASelection) {
  const struct {
    std::string clipboard;
    int key;
    const char* status;
  } cases[] = {
      {"", KEY_CTRL_V, "!!NO PICTURE ON THE CLIPBOARD!!"},
      {"no picture here", KEY_CTRL_V, "!!NO PICTURE ON THE CLIPBOARD!!"},
      {"", KEY_CTRL_C, "!!NOTHING SELECTED TO COPY!!"},
  };
  for (const auto& c : cases) {
    backend.check([this, &c] { backend.clipboard = {{}, bytesof(c.clipboard)}; });
    backend.key(c.key);
    settle().check([&c] { EXPECT_TRUE(statusis(c.status)) << c.status; });
  }
  quit();
  run();
}

int stripes(int x, int y) {
  return (x + 3 * y) % 16;
}
int other(int x, int y) {
  return (x * y + 5) % 16;
}

// The picture taken, from the PNG file where the clipboard has one, is
// pasted with the paste tool; copied back it is the same picture in both
// files, the BMP one 4-bit.
TEST_F(Clipboard, APictureTakenIsPastedAndCopiedBackUnchanged) {
  const struct {
    const char* name;
    ClipboardPicture clipboard;
  } cases[] = {
      {"PNG", {pictureof(PNG_FORMAT, 5, 3, stripes), {}}},
      {"BMP", {{}, pictureof(BMP_FORMAT, 5, 3, stripes)}},
      {"PNG before BMP",
       {pictureof(PNG_FORMAT, 5, 3, stripes), pictureof(BMP_FORMAT, 5, 3, other)}},
  };
  writepicture("clip.bmp", 5, 3, stripes);
  for (const auto& c : cases) {
    backend.check([this, &c] { backend.clipboard = c.clipboard; });
    backend.key(KEY_CTRL_V);
    settle().check([] { EXPECT_TRUE(statusis("CLIPBOARD TAKEN AS THE SELECTION")); });
    choosetool(TOOL_PASTE).click(100, 100);
    settle().check([&c] {
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(getpixel(100 + x, 100 + y), stripes(x, y)) << c.name;
      }
    });
    backend.check([this] { backend.clipboard = {}; });
    backend.key(KEY_CTRL_C);
    settle().check([this, &c] {
      EXPECT_TRUE(statusis("SELECTION COPIED TO THE CLIPBOARD")) << c.name;
      EXPECT_TRUE(showspicture(backend.clipboard.png, 5, 3, stripes)) << c.name;
      EXPECT_TRUE(showspicture(backend.clipboard.bmp, 5, 3, stripes)) << c.name;
      EXPECT_EQ(backend.clipboard.bmp.size(), contents("clip.bmp").size()) << c.name;
    });
  }
  quit();
  run();
}

// A picture in colours of its own: the copy holds them in both files, a
// picture taken in the same colours keeps its values, and one in other
// colours takes the nearest of the picture's.
TEST_F(Clipboard, APictureInItsOwnColoursIsCopiedAndTakenInThem) {
  std::vector<uint32_t> own(16);
  for (int i = 0; i < 16; i++) own[i] = 0x0F1E2Du * static_cast<uint32_t>(i + 1) & 0xFFFFFF;
  Palette colors;
  for (int d = 0; d < 16; d++) colors[d] = own[Canvas::getcol(d)];
  const std::string blank = fourbitpixels(200, 200, [](int, int) { return 0; });
  writefile("own.bmp", makebmp({.width = 200, .height = 200, .palette = own, .pixels = blank}));
  open("own.bmp");
  const ColorMap nearest = nearestmap(VGA_PALETTE, colors);
  const struct {
    const char* name;
    Palette colors;
    std::function<int(int, int)> taken;
  } cases[] = {
      {"the picture's colours", colors, stripes},
      {"the VGA colours", VGA_PALETTE, [&nearest](int x, int y) { return nearest[stripes(x, y)]; }},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) pixels.push_back(static_cast<uint8_t>(stripes(x, y)));
    }
    backend.check([this, &c, pixels] {
      backend.clipboard = {encodepicture(PNG_FORMAT, pixels.data(), 5, 3, c.colors), {}};
    });
    backend.key(KEY_CTRL_V);
    choosetool(TOOL_PASTE).click(100, 100);
    settle().check([&c] {
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(getpixel(100 + x, 100 + y), c.taken(x, y)) << c.name;
      }
    });
    backend.key(KEY_CTRL_C);
    settle().check([this, &c, colors] {
      for (const std::vector<uint8_t>* file : {&backend.clipboard.png, &backend.clipboard.bmp}) {
        Picture copied;
        ASSERT_EQ(decodepicture(file->data(), file->size(), copied), ReadResult::DONE) << c.name;
        EXPECT_EQ(copied.colors, colors) << c.name;
        for (int y = 0; y < 3; ++y) {
          for (int x = 0; x < 5; ++x) EXPECT_EQ(copied.store->data()[y * 5 + x], c.taken(x, y));
        }
      }
    });
  }
  quit();
  run();
}

}  // namespace
