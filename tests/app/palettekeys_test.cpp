// "p" loads a palette file, or a picture file's palette, through the file
// chooser: a box asks whether the picture keeps its indexes (recoloured) or
// its look (each pixel the nearest colour), each one step; a file that is no
// palette is refused with a message and changes nothing. "P" saves the
// picture's palette in the format of the name, and the file reads back.

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/mainscreen_layout.h"
#include "app/texts.h"
#include "apptest.h"
#include "palettefiles/palettefiles.h"
#include "platform/frame.h"

namespace {

// The VGA colours in the opposite order: index i holds VGA colour 15 - i.
Palette reversed() {
  Palette colors{};
  for (size_t i = 0; i < colors.size(); ++i) colors[i] = VGA_PALETTE[15 - i];
  return colors;
}

// The palette as a plain list of hexadecimal colours.
std::string hexlist(const Palette& colors) {
  std::string text;
  for (const uint32_t c : colors) {
    char line[8];
    std::snprintf(line, sizeof line, "%06x\n", c);
    text += line;
  }
  return text;
}

class PaletteKeys : public AppTest {
 protected:
  // The box of the choice: as wide as its widest line, centred; its buttons
  // in a row centred below the lines.
  static constexpr int BOX_HEIGHT = 98;
  static int boxwidth() { return textwidth(APPLY_KEEP_LINE) + 20; }
  static int boxleft() { return (SCREEN_WIDTH - boxwidth()) / 2; }
  static int boxtop() { return (SCREEN_HEIGHT - BOX_HEIGHT) / 2; }
  static bool choiceshown() {
    const int l = boxleft(), t = boxtop(), r = l + boxwidth();
    return shows(l, t, r, t + 20,
                 [&] { drawtextbutton(LOAD_PALETTE_TITLE, l, t, r, t + 20, LOOK_TITLE); });
  }
  // The middle of the button NEAREST COLOURS.
  static int nearestx() {
    const int keep = textwidth(KEEP_INDEXES_BUTTON) + 24;
    const int nearest = textwidth(NEAREST_COLOURS_BUTTON) + 24;
    const int row = keep + nearest + textwidth("CANCEL") + 24 + 20;
    return boxleft() + (boxwidth() - row) / 2 + keep + 10 + nearest / 2;
  }
  static int nearesty() { return boxtop() + BOX_HEIGHT - 20; }

  HeadlessBackend& loadpalette(const std::string& name) {
    backend.key('p');
    settle();
    choose(name);
    return settle();
  }
  HeadlessBackend& savepalette(const std::string& name) {
    backend.key('P');
    settle();
    choose(name);
    return settle();
  }
  HeadlessBackend& undo() {
    backend.key(KEY_CTRL_Z);
    return settle();
  }
  // The view's pixels, as indexes.
  static int viewcount(int color) { return count(100, 100, 300, 300, color); }
};

// Keeping the indexes recolours the picture: its pixels stay, the screen
// shows the new colours; Ctrl+Z gives the colours back.
TEST_F(PaletteKeys, KeepingTheIndexesRecoloursThePictureAsOneStep) {
  writefile("reversed.hex", hexlist(reversed()));
  loadpalette("reversed.hex").check([] { EXPECT_TRUE(choiceshown()); });
  backend.key(KEY_ENTER);
  settle().check([] {
    EXPECT_EQ(picturepalette(), reversed());
    EXPECT_EQ(viewcount(15), 201 * 201) << "the white picture keeps its index";
    EXPECT_TRUE(statusis("PALETTE LOADED"));
  });
  undo().check([] {
    EXPECT_EQ(picturepalette(), VGA_PALETTE);
    EXPECT_EQ(viewcount(15), 201 * 201);
    EXPECT_TRUE(statusis("UNDO PALETTE"));
  });
  undo().check([] { EXPECT_TRUE(statusis("NOTHING TO UNDO")); });
  quit();
  run();
}

// The nearest colours keep the look: the white picture takes index 0, where
// the reversed palette has white; Ctrl+Z gives the indexes and the colours
// back.
TEST_F(PaletteKeys, TheNearestColoursKeepTheLookAsOneStep) {
  writefile("reversed.gpl", GIMP_PALETTE.write(reversed(), "reversed"));
  loadpalette("reversed.gpl").check([] { EXPECT_TRUE(choiceshown()); });
  backend.click(nearestx(), nearesty());
  settle().check([] {
    EXPECT_EQ(picturepalette(), reversed());
    EXPECT_EQ(viewcount(0), 201 * 201) << "the white picture takes the index of white";
  });
  undo().check([] {
    EXPECT_EQ(picturepalette(), VGA_PALETTE);
    EXPECT_EQ(viewcount(15), 201 * 201);
    EXPECT_TRUE(statusis("UNDO PALETTE"));
  });
  quit();
  run();
}

TEST_F(PaletteKeys, CancelChangesNothingAndIsNoStep) {
  writefile("reversed.pal", JASC_PALETTE.write(reversed(), ""));
  loadpalette("reversed.pal");
  backend.key(KEY_ESCAPE);
  settle().check([] {
    EXPECT_EQ(picturepalette(), VGA_PALETTE);
    EXPECT_EQ(viewcount(15), 201 * 201);
  });
  undo().check([] { EXPECT_TRUE(statusis("NOTHING TO UNDO")); });
  // A cancelled file chooser asks nothing.
  backend.key('p');
  settle();
  backend.key(KEY_ESCAPE);
  settle().check([] { EXPECT_EQ(picturepalette(), VGA_PALETTE); });
  quit();
  run();
}

// A file that gives no palette is refused with a message; the picture, its
// colours and the history stay as they were.
TEST_F(PaletteKeys, AFileWithoutAPaletteIsRefusedWithAMessage) {
  writefile("bad.gpl", "GIMP Palette\n255 0\n");
  writefile("bad.hex", "ff0000\nnothing\n");
  writefile("true.bmp",
            makebmp({.width = 1, .height = 1, .bits = 24, .pixels = std::string("\1\2\3\0", 4)}));
  const struct {
    const char* name;
    const char* box;
  } cases[] = {
      {"bad.gpl", "!!BAD PALETTE FILE!!"},
      {"bad.hex", "!!BAD PALETTE FILE!!"},
      {"true.bmp", "!!NO PALETTE IN THE PICTURE!!"},
      {"none.pal", "!!FILE NOT FOUND!!"},
  };
  for (const auto& c : cases) {
    loadpalette(c.name).check([&c] { EXPECT_TRUE(boxshows(240, 200, c.box)) << c.name; });
    backend.key(KEY_ENTER);
    settle().check([&c] {
      EXPECT_FALSE(boxshows(240, 200, c.box)) << c.name;
      EXPECT_EQ(picturepalette(), VGA_PALETTE) << c.name;
    });
  }
  undo().check([] { EXPECT_TRUE(statusis("NOTHING TO UNDO")); });
  quit();
  run();
}

// The file chooser lists palette files and pictures alike.
TEST_F(PaletteKeys, TheFileChooserListsPaletteFilesAndPictures) {
  const char* const names[] = {"a.bmp", "b.gpl", "c.hex", "d.pal", "e.png"};
  for (const char* name : names) writefile(name, "");
  backend.key('p');
  settle().check([&names] {
    const int l = CHOOSER_LEFT + 2, r = CHOOSER_LEFT + 15 * 8;
    for (int n = 0; n < 5; ++n) {
      const int t = CHOOSER_TOP + 32 + n * 14;
      EXPECT_TRUE(shows(l, t, r, t + 13, [&] { drawtextbutton(names[n], l, t, r, t + 13, 0); }))
          << names[n];
    }
  });
  backend.key(KEY_ESCAPE);
  settle();
  quit();
  run();
}

// A picture file gives the colours that OPEN gives the picture: a picture
// saved with its own colours gives them back to a new picture.
TEST_F(PaletteKeys, APictureFileGivesTheColoursOpenGivesIt) {
  writefile("reversed.hex", hexlist(reversed()));
  loadpalette("reversed.hex");
  backend.key(KEY_ENTER);
  settle();
  for (const char* name : {"pic.bmp", "pic.png"}) {
    saveas(name);
    command(FILEKEY, 'n');
    backend.key(KEY_ESCAPE);
    settle().check([] { EXPECT_EQ(picturepalette(), VGA_PALETTE); });
    loadpalette(name);
    backend.key(KEY_ENTER);
    settle().check([name] { EXPECT_EQ(picturepalette(), reversed()) << name; });
  }
  quit();
  run();
}

// "P" writes the picture's colours in the format of the name; each file
// reads back as those colours.
TEST_F(PaletteKeys, SavingWritesThePalettesColoursInTheFormatOfTheName) {
  writefile("reversed.hex", hexlist(reversed()));
  loadpalette("reversed.hex");
  backend.key(KEY_ENTER);
  settle();
  for (const char* name : {"out.gpl", "out.pal", "out.hex", "out.txt"}) {
    savepalette(name).check([name] {
      EXPECT_TRUE(statusis("PALETTE SAVED")) << name;
      std::vector<uint32_t> colors;
      ASSERT_EQ(loadpalettefile(name, {}, colors), PaletteLoad::DONE) << name;
      EXPECT_EQ(takencolors(colors, VGA_PALETTE), reversed()) << name;
      EXPECT_EQ(contents(name), paletteformatofname(name).write(reversed(), "out")) << name;
    });
  }
  mkdir("dir.gpl", 0755);
  savepalette("dir.gpl").check([] { EXPECT_TRUE(boxshows(240, 200, "!!PALETTE NOT SAVED!!")); });
  backend.key(KEY_ENTER);
  settle();
  quit();
  run();
}

}  // namespace
