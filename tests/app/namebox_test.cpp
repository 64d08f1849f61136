#include <string>

#include "app/menus.h"
#include "apptest.h"
#include "dialogs/filechooser.h"

namespace {

// The file-name box after each FILE command that names the picture, and the
// letter keys of the FILE menu.
class NameBoxTest : public AppTest {};

std::string chosen(const std::string& name) {
  return CURDIR + "/" + name;
}

// The title bar of the file chooser where the commands open it.
bool choosertitled(const char* title) {
  return AppTest::shows(150, 100, 450, 120, [&] { drawtextbutton(title, 150, 100, 450, 120, 3); });
}

// The box shows the current name as soon as the command ends, before any
// pointer movement or other command draws it again.
TEST_F(NameBoxTest, SaveAsNewAndOpenShowTheNewNameAtOnce) {
  writepicture("old.bmp", 20, 20, [](int, int) { return 4; });
  saveas("copy.bmp");
  settle().check([] { EXPECT_TRUE(nameboxshows(chosen("copy.bmp"))); });
  command(FILEKEY, 'n');
  choose("new.bmp");
  settle().check([] { EXPECT_TRUE(nameboxshows(chosen("new.bmp"))); });
  command(FILEKEY, 'n').key(27);
  settle().check([] { EXPECT_TRUE(nameboxshows("noname.bmp")); });
  open("old.bmp");
  settle().check([] { EXPECT_TRUE(nameboxshows(chosen("old.bmp"))); });
  quit();
  run();
}

// A name typed as the chooser opens takes the place of its start pattern, so
// SAVE AS writes the file at once.
TEST_F(NameBoxTest, ANameTypedAtOnceInSaveAsIsSavedUnder) {
  command(FILEKEY, 'a').type("mine.bmp").key(KEY_ENTER);
  settle().check([] {
    EXPECT_EQ(savedpixel(contents("mine.bmp"), 10, 10), 15);
    EXPECT_TRUE(nameboxshows(chosen("mine.bmp")));
  });
  quit();
  run();
}

// "a" chooses SAVE AS, whose first letter SAVE has; the other letters keep
// the first-letter rule, and a key 32 away from "a" chooses nothing.
TEST_F(NameBoxTest, TheLetterAChoosesSaveAsInTheFileMenu) {
  const struct {
    int key;
    const char* title;
  } cases[] = {{'a', "SAVE AS"}, {'A', "SAVE AS"}, {'n', "SAVE BITMAP ?"}, {'o', "OPEN"}};
  for (const auto& c : cases) {
    command(FILEKEY, static_cast<char>(c.key));
    settle().check([&c] { EXPECT_TRUE(choosertitled(c.title)) << c.key; });
    backend.key(27);
    settle();
  }
  command(FILEKEY, '!');
  settle().check([] { EXPECT_TRUE(menushown(1, 22, 5, MENUS[MENU_FILE].texts)); });
  backend.key(27);
  quit();
  run();
}

}  // namespace
