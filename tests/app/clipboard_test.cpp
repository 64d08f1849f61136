// Ctrl+C offers the selection on the desktop's clipboard as a BMP file;
// Ctrl+V takes the clipboard's picture as the selection, ready for the paste
// tool, and says when there is none.

#include <string>
#include <vector>

#include "apptest.h"

namespace {

class Clipboard : public AppTest {
 protected:
  static std::vector<uint8_t> bytesof(const std::string& s) { return {s.begin(), s.end()}; }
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
    backend.check([this, &c] { backend.clipboard = bytesof(c.clipboard); });
    backend.key(c.key);
    settle().check([&c] { EXPECT_TRUE(statusis(c.status)) << c.status; });
  }
  quit();
  run();
}

// The picture taken is pasted with the paste tool, and copied back it is
// the same picture.
TEST_F(Clipboard, APictureTakenIsPastedAndCopiedBackUnchanged) {
  const auto color = [](int x, int y) { return (x + 3 * y) % 16; };
  writepicture("clip.bmp", 5, 3, color);
  backend.clipboard = bytesof(contents("clip.bmp"));
  backend.key(KEY_CTRL_V);
  settle().check([] { EXPECT_TRUE(statusis("CLIPBOARD TAKEN AS THE SELECTION")); });
  choosetool(TOOL_PASTE).click(100, 100);
  settle().check([&color] {
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) EXPECT_EQ(getpixel(100 + x, 100 + y), color(x, y));
    }
  });
  backend.check([this] { backend.clipboard.clear(); });
  backend.key(KEY_CTRL_C);
  settle().check([this, &color] {
    EXPECT_TRUE(statusis("SELECTION COPIED TO THE CLIPBOARD"));
    const std::string copied(backend.clipboard.begin(), backend.clipboard.end());
    ASSERT_EQ(copied.size(), contents("clip.bmp").size());
    for (uint32_t y = 0; y < 3; ++y) {
      for (uint32_t x = 0; x < 5; ++x) EXPECT_EQ(savedpixel(copied, x, y), color(x, y));
    }
  });
  quit();
  run();
}

}  // namespace
