#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/tooltable.h"
#include "canvas/canvas.h"
#include "dialogs/filepaths.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "store/diskbuffer.h"
#include "support/testfiles.h"
#include "support/testsupport.h"
#include "widgets/bevel.h"
#include "widgets/menu.h"

// What the scenario tests of the main screen share: the whole program on a
// scripted backend in a fresh current directory, started past the logo, and
// ways to ask what the screen shows.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No session is kept unless a test names a state directory of its own
    // (the tests' runner names one that keeps none).
    setenv("XDG_STATE_HOME", "/dev/null/no-state", 0);
    DiskBuffer::resetcounters();
    startplatform(&backend);
    backend.key(' ');
  }

  // Runs the program with the script given so far. It must end by itself (by
  // EXIT or the close button) with every step used and no swap file left.
  void run() {
    EXPECT_EQ(pixramain(), 0);
    EXPECT_TRUE(backend.finished()) << backend.remaining() << " steps were not used";
    EXPECT_TRUE(swapfiles().empty());
  }

  // Script pieces, as a user's steps.
  HeadlessBackend& quit() { return backend.click(625, 10); }
  // Lets the program reach its next wait for input, such as the loop of a
  // menu or box that has just opened.
  HeadlessBackend& settle() { return backend.idle(10); }
  // Picks `name` in the current directory of the file chooser: the field
  // starts as the directory followed by "/*.*", whose pattern is taken off.
  HeadlessBackend& choose(const std::string& name) {
    backend.key(8).key(8).key(8).type(name.c_str()).key(13);
    return backend;
  }
  // Picks a menu command: the menu by its key, the item by its first letter.
  HeadlessBackend& command(int menukey, char item) {
    backend.key(menukey);
    settle();
    return backend.key(item);
  }
  // Picks item `n` (from 1) of a menu with the arrow keys, for items whose
  // first letters are shared, and lets the command reach its next wait. The
  // keys follow each other at once, so the pointer marks no item meanwhile.
  HeadlessBackend& item(int menukey, int n) {
    backend.key(menukey);
    for (int i = 0; i < n; ++i) backend.extkey(KEY_DOWN);
    backend.key(KEY_ENTER);
    return settle();
  }
  // Chooses a tool on the tool bar.
  HeadlessBackend& choosetool(int tool) { return choosetool(backend, tool); }
  // Opens the picture file `name`, saves under the current name, and saves
  // under `name`; each lets the program reach its next wait.
  HeadlessBackend& open(const std::string& name) {
    command(FILEKEY, 'o');
    choose(name);
    return settle();
  }
  HeadlessBackend& save() {
    command(FILEKEY, 's');
    return settle();
  }
  HeadlessBackend& saveas(const std::string& name) {
    item(FILEKEY, 4);
    choose(name);
    return settle();
  }
  // A dot at screen (x, y) by a click with the pencil in colour 1. The loop
  // polls the mouse before the next key, as it does between any two keys a
  // user types.
  HeadlessBackend& dot(int x, int y) {
    choosetool(TOOL_PENCIL).click(x, y);
    return settle();
  }

 public:
  // The keys that open the four menus: the codes of Alt+F, Alt+E, Alt+I and
  // F1, which the characters "!", Ctrl+R, Ctrl+W and ";" share.
  static constexpr int FILEKEY = KEY_ALT_F;
  static constexpr int EDITKEY = KEY_ALT_E;
  static constexpr int IMAGEKEY = KEY_ALT_I;
  static constexpr int HELPKEY = KEY_F1;

  // The centre of tool button `tool` on the tool bar.
  static int toolx(int tool) { return 14 + 22 * (tool % 2); }
  static int tooly(int tool) { return 244 + 22 * (tool / 2); }
  // Chooses a tool on the tool bar of a program run by `b`.
  static HeadlessBackend& choosetool(HeadlessBackend& b, int tool) {
    return b.click(toolx(tool), tooly(tool));
  }

  // Whether the rectangle shows exactly what `draw` puts there. The screen
  // and the drawing state are put back afterwards.
  static bool shows(int left, int top, int right, int bottom, const std::function<void()>& draw) {
    const Screen saved = screen();
    draw();
    bool same = true;
    for (int y = top; y <= bottom && same; ++y) {
      for (int x = left; x <= right && same; ++x)
        same = saved.pixels[y][x] == screen().pixels[y][x];
    }
    const uint64_t version = screen().version;
    screen() = saved;
    screen().version = version + 1;
    return same;
  }

  static bool statusis(const char* text) {
    return shows(1, 464, 480, 478, [&] { drawtextbutton(text, 1, 464, 480, 478, 1); });
  }
  static bool positionis(const char* text) {
    return shows(481, 464, 638, 478, [&] { drawtextbutton(text, 481, 464, 638, 478, 1); });
  }
  static bool nameboxshows(const std::string& name) {
    return shows(242, 0, 488, 18, [&] {
      drawinputbox(242, 0, 488, 18);
      setcolor(0);
      outtextxy(245, 6, visibletail(name, 243).c_str());
    });
  }
  // The title strip of a message box at (left, top).
  static bool boxshows(int left, int top, const char* msg) {
    const int w = textwidth(msg) + 100;
    return shows(left, top, left + w, top + 20,
                 [&] { drawtextbutton(msg, left, top, left + w, top + 20, 3); });
  }
  // A tip (a tool's, a readout) at (x, y): blue with yellow text.
  static bool tipshown(int x, int y, const char* text) {
    return shows(x, y, x + textwidth(text) + 3, y + textheight(text) + 3, [&] {
      setfillstyle(1, 1);
      bar(x, y, x + textwidth(text) + 3, y + textheight(text) + 3);
      setcolor(14);
      outtextxy(x + 1, y + 1, text);
    });
  }
  // The digits of the colour box's indicator, in the colours they should have.
  static bool colorsare(int col1, int col2) {
    return shows(11, 194, 38, 201, [&] {
      setcolor(col1);
      outtextxy(11, 194, "1");
      setcolor(col2);
      outtextxy(31, 194, "2");
    });
  }
  static bool menushown(int x, int y, int n, const char* const* items) {
    return shows(x, y, x + 100, y + 20 * n, [&] { Menu(x, y, n, items).display(); });
  }

  // Colour counts of a screen rectangle, corners included.
  static int count(int left, int top, int right, int bottom, int color) {
    int n = 0;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) n += getpixel(x, y) == color;
    }
    return n;
  }

  // The display colour of pixel (x, y) of a saved picture, from the file's
  // bytes.
  static int savedpixel(const std::string& bytes, uint32_t x, uint32_t y) {
    return Canvas::getcol(fourbitindex(bytes, x, y));
  }

  // Writes a 4-bit picture file of w x h pixels whose pixel (x, y) has the
  // display colour color(x, y).
  static void writepicture(const std::string& path, int w, int h,
                           const std::function<int(int, int)>& color) {
    const auto index = [&](int x, int y) { return Canvas::getcol(color(x, y)); };
    writefile(path, makebmp({.width = w, .height = h, .pixels = fourbitpixels(w, h, index)}));
  }

 protected:
  TempDir dir;
  HeadlessBackend backend;
};
