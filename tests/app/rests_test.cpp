#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "app/menus.h"
#include "app/texts.h"
#include "apptest.h"
#include "dialogs/coloreditor.h"
#include "dialogs/filechooser.h"
#include "platform/keyboard.h"
#include "widgets/textbutton.h"

// Each waiting loop draws and presents its answer to an input before it
// rests, so that no input waits for a later one to be seen. The user gives
// an input and looks at the window a frame's time later, or as soon as the
// program rests: the frame presented then must show the answer.

namespace {

// The file chooser where OPEN puts it.
constexpr int L = 150;
constexpr int R = L + 300;
constexpr int T = 100;
constexpr int B = T + 250;
constexpr char CARET[] = "\xDD";

// The field shows the end of `text` with the caret after it.
bool fieldshows(const std::string& text) {
  return AppTest::shows(L + 10, B - 60, R - 10, B - 40, [&] {
    const std::string shown = visibletail(text, R - L - 23 - textwidth(CARET));
    drawinputbox(L + 10, B - 60, R - 10, B - 40);
    setcolor(0);
    outtextxy(L + 13, B - 55, shown.c_str());
    outtextxy(L + 13 + textwidth(shown.c_str()), B - 55, CARET);
  });
}

// The field after the chooser's start text lost `erased` characters and
// `typed` was typed.
bool fieldholds(size_t erased, const std::string& typed) {
  const std::string start = listpattern(CURDIR);
  return fieldshows(start.substr(0, start.size() - erased) + typed);
}

// Text of the default font in colour 1 (black) at (x, y).
bool textat(int x, int y, const char* text) {
  return AppTest::shows(x, y, x + textwidth(text) - 1, y + textheight(text) - 1, [&] {
    setcolor(0);
    outtextxy(x, y, text);
  });
}

bool filemenushown() {
  return AppTest::menushown(1, 22, MENUS[MENU_FILE].count, MENUS[MENU_FILE].texts);
}

// The FILE menu with item `n` (from 1) marked.
bool filemenumarks(int n) {
  return AppTest::shows(1, 22, 101, 22 + 20 * MENUS[MENU_FILE].count, [n] {
    Menu(1, 22, MENUS[MENU_FILE].count, MENUS[MENU_FILE].texts).highlight(0, 0, n);
  });
}

// The OK button of the About box, highlighted.
bool aboutokhighlighted() {
  const int middle = 100 + (textwidth(ABOUT_LINE) + 100) / 2;
  return AppTest::shows(middle - 40, 230, middle + 40, 250, [middle] {
    TextButton("OK", middle - 40, 230, middle + 40, 250).highlight();
  });
}

// The chooser's information line tells `text`.
bool infoshows(const char* text) {
  return AppTest::shows(L + 10, B - 30, R - 10, B - 10, [text] {
    setfillstyle(1, 7);
    bar(L + 10, B - 30, R - 10, B - 10);
    setcolor(0);
    outtextxy(L + 10, B - 30, text);
    setcolor(15);
    outtextxy(L + 11, B - 29, text);
  });
}

// The colour editor's field shows `text` with the caret after it.
bool hexfieldshows(const char* text) {
  using Box = ColorEditorLayout;
  const int bottom = Box::FIELD_TOP + Box::TRACK_HEIGHT - 1;
  return AppTest::shows(Box::FIELD_LEFT, Box::FIELD_TOP, Box::FIELD_RIGHT, bottom, [text] {
    drawinputbox(Box::FIELD_LEFT, Box::FIELD_TOP, Box::FIELD_RIGHT, bottom);
    setcolor(0);
    outtextxy(Box::FIELD_LEFT + 4, Box::FIELD_TOP + 4, text);
    outtextxy(Box::FIELD_LEFT + 4 + textwidth(text), Box::FIELD_TOP + 4, CARET);
  });
}

// One waiting loop: `steps` brings the program into it, gives it input,
// looks at each answer and leaves it for the main screen.
struct Case {
  const char* name;
  std::function<void(HeadlessBackend&)> steps;
};

void openchooser(HeadlessBackend& b) {
  b.move(300, 400).key(AppTest::FILEKEY).idle(10).key('o');
}

void typeinchooser(HeadlessBackend& b) {
  openchooser(b);
  b.look([] { EXPECT_TRUE(fieldholds(0, "")) << "the chooser as it opens"; });
  b.key(KEY_BACKSPACE).look([] { EXPECT_TRUE(fieldholds(1, "")) << "one Backspace"; });
  b.key(KEY_BACKSPACE).look([] { EXPECT_TRUE(fieldholds(2, "")) << "two"; });
  b.key(KEY_BACKSPACE).look([] { EXPECT_TRUE(fieldholds(3, "")) << "three"; });
  b.key('q').look([] { EXPECT_TRUE(fieldholds(3, "q")) << "q"; });
  b.key('r').look([] { EXPECT_TRUE(fieldholds(3, "qr")) << "r"; });
  b.key('s').look([] { EXPECT_TRUE(fieldholds(3, "qrs")) << "s"; });
  b.key(KEY_BACKSPACE).look([] { EXPECT_TRUE(fieldholds(3, "qr")) << "a Backspace after s"; });
  b.key(KEY_BACKSPACE).look([] { EXPECT_TRUE(fieldholds(3, "q")) << "another"; });
  // An extended key that is no paging key is read in two passes, and its
  // second code typed.
  b.extkey(KEY_UP).look([] { EXPECT_TRUE(fieldholds(3, "qH")) << "the Up arrow key"; });
  b.key(KEY_ESCAPE);
}

const Case CASES[] = {
    {"TheLogoShowsTheMainScreenAfterItsKey",
     [](HeadlessBackend& b) { b.look([] { EXPECT_TRUE(AppTest::statusis("READY")); }); }},
    {"TheMainLoopNamesTheControlUnderThePointer",
     [](HeadlessBackend& b) {
       b.move(30, 10).look(
           [] { EXPECT_TRUE(AppTest::statusis("File Menu : New, Open, Save, Save As, Exit")); });
       b.move(300, 400).look([] { EXPECT_TRUE(AppTest::statusis("Ready")); });
     }},
    {"AMenuOpensAndMarksItsItems",
     [](HeadlessBackend& b) {
       b.move(300, 400).key(AppTest::FILEKEY).look([] { EXPECT_TRUE(filemenushown()); });
       b.extkey(KEY_DOWN).look([] { EXPECT_TRUE(filemenumarks(1)); });
       b.extkey(KEY_DOWN).look([] { EXPECT_TRUE(filemenumarks(2)); });
       b.key(KEY_ESCAPE);
     }},
    {"AMessageBoxOpensAndHighlightsItsButton",
     [](HeadlessBackend& b) {
       b.move(300, 400).key(AppTest::HELPKEY).idle(10).key('a');
       b.look([] { EXPECT_TRUE(AppTest::boxshows(100, 200, ABOUT_LINE)); });
       b.move(100 + (textwidth(ABOUT_LINE) + 100) / 2, 240).look([] {
         EXPECT_TRUE(aboutokhighlighted());
       });
       b.key(KEY_ENTER).look([] { EXPECT_FALSE(AppTest::boxshows(100, 200, ABOUT_LINE)); });
     }},
    {"ATipComesAndGoes",
     [](HeadlessBackend& b) {
       b.move(14, 332).idle(2 * 101).look(
           [] { EXPECT_TRUE(AppTest::tipshown(14, 332, "Freehand Drawing")); });
       b.move(14, 333).look([] { EXPECT_FALSE(AppTest::tipshown(14, 332, "Freehand Drawing")); });
     }},
    {"TheFileChooserShowsEachKeyInItsField", typeinchooser},
    {"TheFileChooserShowsTheEntryUnderThePointer",
     [](HeadlessBackend& b) {
       b.check([] { std::ofstream("a.bmp") << "1234"; });
       openchooser(b);
       b.move(L + 60, T + 39).look([] { EXPECT_TRUE(infoshows("FILE [Size:4 bytes.]")); });
       b.key(KEY_ESCAPE);
     }},
    {"TheColourEditorShowsEachKeyAndStep",
     [](HeadlessBackend& b) {
       using Box = ColorEditorLayout;
       b.move(600, 400).key('e').look([] { EXPECT_TRUE(hexfieldshows("000000")); });
       b.key('c').look([] { EXPECT_TRUE(hexfieldshows("C")); });
       b.key(KEY_BACKSPACE).look([] { EXPECT_TRUE(hexfieldshows("")); });
       b.key('z').look([] {
         EXPECT_GT(AppTest::count(Box::LEFT + 10, Box::NOTICE_TOP, Box::LEFT + 160,
                                  Box::NOTICE_TOP + 7, 15),
                   0);
       });
       // The red track's forward arrow.
       b.move(Box::TRACK_RIGHT - 4, Box::TRACK_TOP + 8).press().idle(1).release();
       b.look([] { EXPECT_TRUE(hexfieldshows("010000")); });
       b.key(KEY_ESCAPE);
     }},
    {"TheTextToolShowsEachKey",
     [](HeadlessBackend& b) {
       AppTest::choosetool(b, TOOL_TEXT).click(200, 200);
       b.key('A').look([] { EXPECT_TRUE(textat(200, 200, "A")); });
       b.key('B').look([] { EXPECT_TRUE(textat(200, 200, "AB")); });
       b.key(KEY_BACKSPACE).look([] {
         EXPECT_TRUE(textat(200, 200, "A"));
         EXPECT_EQ(AppTest::count(208, 200, 215, 207, 15), 64) << "B is gone";
       });
       b.key(KEY_ESCAPE);
     }},
    {"APencilDragShowsItsLine",
     [](HeadlessBackend& b) {
       AppTest::choosetool(b, TOOL_PENCIL).move(100, 300).press().move(160, 300);
       b.look([] { EXPECT_EQ(AppTest::count(100, 300, 160, 300, 0), 61); });
       b.move(160, 340).look([] { EXPECT_EQ(AppTest::count(160, 300, 160, 340, 0), 41); });
       b.release();
     }},
    {"ASelectionDragShowsItsFrame",
     [](HeadlessBackend& b) {
       AppTest::choosetool(b, TOOL_SELECT).move(100, 300).press().move(160, 340);
       b.look([] {
         EXPECT_LT(AppTest::count(100, 300, 160, 300, 15), 61) << "the top edge";
         EXPECT_LT(AppTest::count(160, 300, 160, 340, 15), 41) << "the right edge";
       });
       b.release();
     }},
    {"ALineDragShowsItsPreviewAndReadout",
     [](HeadlessBackend& b) {
       AppTest::choosetool(b, TOOL_LINE).move(100, 300).press().move(200, 300);
       b.look([] {
         EXPECT_EQ(AppTest::count(100, 300, 199, 300, 15), 0) << "the preview";
         EXPECT_TRUE(AppTest::tipshown(200, 300, "148,277")) << "the readout";
       });
       b.release();
     }},
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class RestsTest : public AppTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RestsTest, EachAnswerIsShownBeforeTheLoopRests) {
  GetParam().steps(backend);
  settle();
  quit();
  run();
}

INSTANTIATE_TEST_SUITE_P(Loops, RestsTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
