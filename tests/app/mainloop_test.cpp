/*
 * Drives the main screen through scripted mouse and key input and compares the screen with what
 * each control, title, menu, swatch or key should show. The calls on backend only queue moves,
 * presses, idle polls and checks; the program plays them in order inside run(), so each check sees
 * the screen as the steps queued before it left it. That is why a test ends with quit() and then
 * run(), and why the tables that checks capture by reference are locals of the test, still alive
 * when run() plays the script.
 */
#include <algorithm>
#include <vector>

#include "app/menus.h"
#include "app/texts.h"
#include "apptest.h"
#include "platform/keyboard.h"

namespace {

using MainLoopTest = AppTest;

// Where a menu opens from its title: the left column, the number of items and their texts. The row
// is the same for each title, so isopen() supplies 22 itself.
struct MenuPlace {
  int x;
  int n;
  const char* const* items;
};
const MenuPlace FILEMENU{1, 5, MENUS[MENU_FILE].texts};
const MenuPlace EDITMENU{61, 4, MENUS[MENU_EDIT].texts};
const MenuPlace IMAGEMENU{121, 4, MENUS[MENU_IMAGE].texts};
const MenuPlace HELPMENU{181, 2, MENUS[MENU_HELP].texts};

bool isopen(const MenuPlace& m) {
  return AppTest::menushown(m.x, 22, m.n, m.items);
}

// The first and the last tool button share one text and one yellow pixel, because the tool box
// lights up as a whole and not button by button.
TEST_F(MainLoopTest, HoveringAControlNamesItAndLeavingItSaysReady) {
  // Each highlight turns a pixel yellow: the frame inside a title or the
  // close button, the tool bar's top edge, the colour box's outer frame.
  const struct {
    int x, y;
    const char* text;
    int yellowx, yellowy;
  } controls[] = {
      {30, 10, "File Menu : New, Open, Save, Save As, Exit", 2, 2},
      {90, 10, "Edit Menu : Get Selection, Overlay Selection", 62, 2},
      {150, 10, "Image Menu : Clear, Flip <, Flip ^, Invert Colors", 122, 2},
      {210, 10, "Help Menu : About Pixra", 182, 2},
      {14, 244, "ToolBox : Select Required Drawing Tools.", 2, 230},
      {36, 398, "ToolBox : Select Required Drawing Tools.", 2, 230},
      {10, 40, "ColorBox : Select Colors (1 Left Button)(2 Right Button)", 3, 29},
      {625, 10, "Exit", 613, 1},
  };
  for (const auto& c : controls) {
    backend.move(c.x, c.y).check([&c] {
      EXPECT_TRUE(statusis(c.text)) << c.text;
      EXPECT_EQ(getpixel(c.yellowx, c.yellowy), 14) << c.text;
    });
    // The empty panel belongs to no control, so every round ends with the highlight erased and the
    // next one starts from a plain screen.
    backend.move(25, 222).check([&c] {
      EXPECT_TRUE(statusis("Ready")) << c.text;
      EXPECT_NE(getpixel(c.yellowx, c.yellowy), 14) << c.text;
    });
  }
  quit();
  run();
}

// Only row 0 counts, and not the box's first column: at (487, 0) the maker's line still covers the
// name, one row lower the name is back, and (242, 0) leaves it there.
TEST_F(MainLoopTest, TheTopEdgeOfTheNameBoxShowsTheMakerUntilThePointerLeaves) {
  backend.move(300, 0).check([] {
    EXPECT_TRUE(shows(242, 0, 488, 18, [] { drawtextbutton(MAKER_LINE, 242, 0, 488, 18, 3); }));
  });
  backend.move(487, 0).check([] { EXPECT_FALSE(nameboxshows("noname.bmp")); });
  backend.move(487, 1).check([] { EXPECT_TRUE(nameboxshows("noname.bmp")); });
  backend.move(242, 0).check([] { EXPECT_TRUE(nameboxshows("noname.bmp")); });
  quit();
  run();
}

// The button values add up, 1 for the left and 2 for the right, so 3 is both held together; 3 and
// 4 share the third line. The press is made on the empty panel, so it is the place of the release
// that brings up the line.
TEST_F(MainLoopTest, APressReleasedOnTheNameBoxEdgeShowsACreditLineByItsButtons) {
  const struct {
    int buttons;
    const char* line;
  } presses[] = {
      {1, CREDIT_LINES[0]}, {2, CREDIT_LINES[1]}, {3, CREDIT_LINES[2]}, {4, CREDIT_LINES[2]}};
  for (const auto& p : presses) {
    backend.move(25, 222).press(p.buttons).move(300, 0).release().check([&p] {
      EXPECT_TRUE(shows(242, 0, 488, 18, [&] { drawtextbutton(p.line, 242, 0, 488, 18, 3); }))
          << p.buttons;
    });
    // Row 5 is still in the name box but below its edge, so the name returns before the next
    // round.
    backend.move(300, 5).check([] { EXPECT_TRUE(nameboxshows("noname.bmp")); });
  }
  quit();
  run();
}

TEST_F(MainLoopTest, AToolTipComesUpInThe101stStillPassOverItsButton) {
  // A pass without input takes two polls: one for a key, one for the mouse.
  backend.move(14, 332).idle(2 * 100).check(
      [] { EXPECT_FALSE(tipshown(14, 332, "Freehand Drawing")); });
  // The 200 polls before this make 100 still passes; one poll more falls in the 101st, which
  // brings up the tip.
  backend.idle(1).check([] { EXPECT_TRUE(tipshown(14, 332, "Freehand Drawing")); });
  // One pixel of movement takes the tip away, though the pointer is still over the same button.
  backend.move(14, 333).check([] { EXPECT_FALSE(tipshown(14, 332, "Freehand Drawing")); });
  // On the empty panel nothing comes up however long the pointer rests.
  std::vector<uint8_t> panel;
  // The vector is filled while the script plays, so both checks capture it by reference. It holds
  // a copy of the pixels, as the screen itself may change before the comparison.
  backend.move(25, 222).check([&] {
    const uint8_t* first = &screen().pixels[0][0];
    panel.assign(first, first + SCREEN_WIDTH * SCREEN_HEIGHT);
  });
  backend.idle(2 * 500).check([&] {
    const uint8_t* first = &screen().pixels[0][0];
    EXPECT_TRUE(std::equal(panel.begin(), panel.end(), first));
  });
  backend.move(36, 398).idle(2 * 101).check([] { EXPECT_TRUE(tipshown(36, 398, "Spirals")); });
  backend.move(25, 222);
  quit();
  run();
}

// A character with the same number as a menu key's scan code opens the same menu: '!' is 33, '#'
// is 35 and ';' is 59, the scan code of F1.
TEST_F(MainLoopTest, MenuKeysAndTheCharactersOfTheSameCodesOpenTheirMenus) {
  const struct {
    bool extended;
    int code;
    const MenuPlace* menu;
  } keys[] = {
      {true, 33, &FILEMENU},   {false, '!', &FILEMENU}, {true, 18, &EDITMENU},
      {false, 18, &EDITMENU},  {true, 23, &IMAGEMENU},  {false, 23, &IMAGEMENU},
      {true, 35, &HELPMENU},   {false, '#', &HELPMENU}, {true, KEY_F1, &HELPMENU},
      {false, ';', &HELPMENU},
  };
  for (const auto& k : keys) {
    if (k.extended) {
      backend.extkey(k.code);
    } else {
      backend.key(k.code);
    }
    settle().check([&k] { EXPECT_TRUE(isopen(*k.menu)) << k.code; });
    // Escape closes the menu before the next key, so a menu left over from one round cannot pass
    // for the one opened in the next.
    backend.key(27).check([&k] { EXPECT_FALSE(isopen(*k.menu)) << k.code; });
  }
  // Another key means nothing: a letter, and the code of an arrow key typed
  // as a character ('H', the Up arrow's scan code; 'P', the Down arrow's,
  // saves the palette).
  backend.key('a').key(KEY_UP);
  settle();
  backend.check([] {
    for (const MenuPlace* m : {&FILEMENU, &EDITMENU, &IMAGEMENU, &HELPMENU})
      EXPECT_FALSE(isopen(*m));
  });
  quit();
  run();
}

// The rows form one walk and depend on their order: from FILE the first Left wraps to HELP, three
// more lead back to FILE, and four Rights go round the other way, the last wrapping from HELP.
TEST_F(MainLoopTest, ArrowKeysInAMenuOpenItsNeighbourWrappingAtBothEnds) {
  const struct {
    int arrow;
    const MenuPlace* next;
  } travel[] = {{KEY_LEFT, &HELPMENU},  {KEY_LEFT, &IMAGEMENU}, {KEY_LEFT, &EDITMENU},
                {KEY_LEFT, &FILEMENU},  {KEY_RIGHT, &EDITMENU}, {KEY_RIGHT, &IMAGEMENU},
                {KEY_RIGHT, &HELPMENU}, {KEY_RIGHT, &FILEMENU}};
  backend.extkey(33);
  settle().check([] { EXPECT_TRUE(isopen(FILEMENU)); });
  for (const auto& t : travel) {
    backend.extkey(t.arrow);
    settle().check([&t] { EXPECT_TRUE(isopen(*t.next)); });
  }
  backend.key(27);
  quit();
  run();
}

TEST_F(MainLoopTest, APressOnATitleOpensTheMenuWhereItIsReleased) {
  backend.move(30, 10).press().move(90, 10).release();
  settle().check([] {
    EXPECT_TRUE(isopen(EDITMENU));
    EXPECT_FALSE(isopen(FILEMENU));
  });
  backend.key(27);
  // Released on the empty panel, the press opens nothing, not even the menu of the title it began
  // on.
  backend.move(30, 10).press().move(25, 222).release();
  settle().check([] {
    EXPECT_FALSE(isopen(FILEMENU));
    EXPECT_FALSE(isopen(EDITMENU));
  });
  quit();
  run();
}

TEST_F(MainLoopTest, ARightClickOutsideTheControlsPopsUpTheFileMenuAtThePointer) {
  // Low on the screen the menu is moved up to fit.
  backend.click(200, 470, 2);
  // The click at row 470 gives a menu at row 377, 93 pixels higher, with its column unchanged.
  settle().check([] { EXPECT_TRUE(menushown(200, 377, 5, MENUS[MENU_FILE].texts)); });
  backend.key(27).check([] { EXPECT_FALSE(menushown(200, 377, 5, MENUS[MENU_FILE].texts)); });
  backend.click(25, 222, 2);
  settle().check([] { EXPECT_TRUE(menushown(25, 222, 5, MENUS[MENU_FILE].texts)); });
  backend.key(27);
  quit();
  run();
}

// The expected pairs carry over from row to row. Both buttons together (3) and the value 4 pick
// nothing, so the rows for colours 6 and 7 still expect 4 and 5.
TEST_F(MainLoopTest, ASwatchBecomesColourOneByTheLeftButtonAndTwoByTheRight) {
  // Swatch c lies in column c mod 2 and row c / 2 of 20-pixel squares.
  const struct {
    int color, buttons, col1, col2;
  } picks[] = {{4, 1, 4, 15}, {5, 2, 4, 5},   {6, 3, 4, 5},
               {7, 4, 4, 5},  {12, 1, 12, 5}, {0, 2, 12, 0}};
  backend.check([] { EXPECT_TRUE(colorsare(0, 15)); });
  for (const auto& p : picks) {
    // Aims at the middle of the swatch: colour 5 is in column 1 and row 2, so the click goes to
    // (30, 80).
    backend.click(10 + 20 * (p.color % 2), 40 + 20 * (p.color / 2), p.buttons).move(25, 222);
    backend.check([&p] { EXPECT_TRUE(colorsare(p.col1, p.col2)) << p.color << " " << p.buttons; });
  }
  quit();
  run();
}

}  // namespace
