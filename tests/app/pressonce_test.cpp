// A press and its release are acted on once, whatever keys are typed before,
// with, during or after them: a key typed while a button is held waits until
// the tool's, menu's or box's use of that press has ended and then acts once
// as a key, and a pass that reads a key never hands the same press on again.

#include <cctype>
#include <string>

#include "app/menus.h"
#include "apptest.h"
#include "platform/keyboard.h"

namespace {

constexpr int PANEL_X = 25, PANEL_Y = 222;       // the empty panel under the swatches
constexpr int NEW_X = 50, NEW_Y = 232;           // NEW in the FILE menu at the panel
constexpr int CANCEL_X = 400, CANCEL_Y = 250;    // CANCEL of the file chooser
constexpr int ABOUTOK_X = 314, ABOUTOK_Y = 240;  // OK of the ABOUT box
constexpr int RED_X = 10, RED_Y = 80;            // the red swatch

// When the keys are typed: before the press, in the same instant as the
// press, while the button is held, in the same instant as the release, and
// right after the press's use has ended.
enum Moment { BEFORE, WITHPRESS, DURING, WITHRELEASE, AFTER };
constexpr Moment MOMENTS[] = {BEFORE, WITHPRESS, DURING, WITHRELEASE, AFTER};
constexpr const char* MOMENT_NAMES[] = {"before", "with the press", "during", "with the release",
                                        "after"};

using Script = void (*)(HeadlessBackend&);

// One press of the table: what comes before it, where it is, the pointer's
// way while the button is held, what ends the use of the press after the
// release, the keys typed, and whether it changes the picture.
struct Place {
  const char* name;
  Script setup;
  int x, y, buttons;
  Script drag;
  Script finish;
  const char* keys;
  bool draws;
};

void nothing(HeadlessBackend&) {}
void away(HeadlessBackend& b) {
  b.move(230, 215).move(240, 225);
}
void escape(HeadlessBackend& b) {
  b.key(KEY_ESCAPE);
}
// An empty text committed changes nothing.
void enter(HeadlessBackend& b) {
  b.key(KEY_ENTER);
}
// A read-out that came with the poll of the release stays until the pointer
// moves on from where the read-out found it.
void moveon(HeadlessBackend& b) {
  b.move(250, 230).move(251, 231);
}

// Keys without a meaning on the main screen and in the FILE menu: Esc among
// them ends a text entry, a menu or a read-out in the wrong place.
constexpr const char* KEYS =
    "a\x1b"
    "c";

template <int tool>
void choose(HeadlessBackend& b) {
  AppTest::choosetool(b, tool);
}

template <int tool>
constexpr Place toolplace(const char* name, bool draws, Script finish = moveon,
                          const char* keys = KEYS) {
  return {name, choose<tool>, 200, 200, 1, away, finish, keys, draws};
}

const Place PLACES[] = {
    toolplace<TOOL_SELECT>("select", false),
    toolplace<TOOL_PASTE>("paste", false),
    toolplace<TOOL_FILL>("flood fill", true),
    toolplace<TOOL_PATTERNFILL>("pattern fill", false),
    toolplace<TOOL_BRUSH>("paint brush", true),
    toolplace<TOOL_PATTERNBRUSH>("pattern brush", false),
    toolplace<TOOL_SPRAY>("spray", true),
    toolplace<TOOL_PATTERNSPRAY>("pattern spray", false),
    toolplace<TOOL_PENCIL>("pencil", true),
    toolplace<TOOL_RUBBER>("rubber", false),
    toolplace<TOOL_DROPPER>("dropper", false),
    // Letters typed into a second entry would be committed.
    toolplace<TOOL_TEXT>("text", false, enter,
                         "a\x1b"
                         "cd"),
    toolplace<TOOL_LINE>("line", true),
    toolplace<TOOL_RECTANGLE>("rectangle", true),
    toolplace<TOOL_ELLIPSE>("ellipse", true),
    toolplace<TOOL_SPIRAL>("spiral", true),
    {"the FILE title", nothing, 30, 10, 1, nothing, escape, KEYS, false},
    {"the FILE menu at the pointer", nothing, PANEL_X, PANEL_Y, 2, nothing, escape, KEYS, false},
    {"NEW of the menu at the pointer, its chooser left by Esc", nothing, PANEL_X, PANEL_Y, 2,
     nothing, [](HeadlessBackend& b) { b.click(NEW_X, NEW_Y).idle(10).key(KEY_ESCAPE); }, "\x1b",
     false},
    // Typed into the chooser's field before the press, the keys are dropped
    // with the choice.
    {"CANCEL of the chooser", [](HeadlessBackend& b) { b.extkey(KEY_ALT_F).idle(10).key('o'); },
     CANCEL_X, CANCEL_Y, 1, nothing, nothing, "ab", false},
    // The second click of a double click on a cell opens the box that edits
    // its colour, which Esc leaves with the colour as it was.
    {"the colour box of a double click, left by Esc",
     [](HeadlessBackend& b) { b.click(RED_X, RED_Y); }, RED_X, RED_Y, 1, nothing, escape, KEYS,
     false},
    // The box takes a key other than Enter and Esc with the one after it.
    {"OK of the ABOUT box", [](HeadlessBackend& b) { b.extkey(KEY_F1).idle(10).key('a'); },
     ABOUTOK_X, ABOUTOK_Y, 1, nothing, nothing, "ab", false},
};

bool pictureiswhite() {
  return AppTest::count(52, 23, 451, 422, 15) == 400 * 400;
}

bool menuopen() {
  return AppTest::menushown(1, 22, 5, MENUS[MENU_FILE].texts) ||
         AppTest::menushown(PANEL_X, PANEL_Y, 5, MENUS[MENU_FILE].texts);
}

// The script of one press with the keys at `moment`.
void press(HeadlessBackend& b, const Place& p, Moment moment) {
  p.setup(b);
  b.idle(10);
  if (moment == BEFORE) b.type(p.keys);
  b.move(p.x, p.y).press(p.buttons);
  if (moment == WITHPRESS) b.withkeys(p.keys);
  if (moment == DURING) b.type(p.keys);
  p.drag(b);
  b.release();
  if (moment == WITHRELEASE) b.withkeys(p.keys);
  p.finish(b);
  if (moment == AFTER) b.type(p.keys);
}

// Afterwards the program is back in its main loop, with nothing left open,
// the press's use one undo step, and the next key and click its own.
// A press handed on again would follow the pointer's next move.
void answers(HeadlessBackend& b, const Place& p, const std::string& name) {
  b.idle(20).move(300, 300).idle(20).check([&p, name] {
    EXPECT_FALSE(AppTest::statusis("PAUSED")) << name;
    EXPECT_FALSE(menuopen()) << name;
    EXPECT_EQ(pictureiswhite(), !p.draws) << name;
  });
  b.key(KEY_CTRL_Z).idle(20).check([name] { EXPECT_TRUE(pictureiswhite()) << name; });
  b.extkey(KEY_ALT_F).idle(20).check(
      [name] { EXPECT_TRUE(AppTest::menushown(1, 22, 5, MENUS[MENU_FILE].texts)) << name; });
  b.key(KEY_ESCAPE).idle(20).click(RED_X, RED_Y).idle(20).check([name] {
    EXPECT_FALSE(menuopen()) << name;
    EXPECT_TRUE(AppTest::colorsare(4, 15)) << name;
  });
  b.click(625, 10);
}

class PressOnceTest : public AppTest, public ::testing::WithParamInterface<Place> {};

TEST_P(PressOnceTest, IsActedOnOnceWhateverKeysAreTyped) {
  const Place& p = GetParam();
  for (const Moment moment : MOMENTS) {
    const std::string name = std::string(p.name) + ", keys " + MOMENT_NAMES[moment];
    HeadlessBackend b;
    startplatform(&b);
    DiskBuffer::resetcounters();
    b.key(' ');
    press(b, p, moment);
    answers(b, p, name);
    // A press acted on twice may leave the script short: each moment
    // reports on its own.
    try {
      EXPECT_EQ(pixramain(), 0) << name;
    } catch (const ScriptError& e) {
      ADD_FAILURE() << name << ": " << e.what();
      continue;
    }
    EXPECT_TRUE(b.finished()) << name << ": " << b.remaining() << " steps were not used";
    EXPECT_TRUE(swapfiles().empty()) << name;
  }
}

// The test's name: the place's, letters and digits only.
std::string placename(const ::testing::TestParamInfo<Place>& info) {
  std::string name;
  for (const char* c = info.param.name; *c != '\0'; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Places, PressOnceTest, ::testing::ValuesIn(PLACES), placename);

using PressWithKeysTest = AppTest;

// A key typed in the same instant as the press acts after the press's use:
// Ctrl+Z typed with the press of a stroke undoes that stroke.
TEST_F(PressWithKeysTest, UndoTypedWithThePressUndoesTheStrokeItCameWith) {
  const int tools[] = {TOOL_PENCIL, TOOL_SPRAY, TOOL_LINE, TOOL_SPIRAL};
  for (const int tool : tools) {
    choosetool(tool).move(200, 200).press().withkeys("\x1a");
    away(backend);
    backend.release();
    moveon(backend);
    backend.idle(20).check([tool] { EXPECT_TRUE(pictureiswhite()) << tool; });
  }
  quit();
  run();
}

}  // namespace
