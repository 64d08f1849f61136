/*
 * Builds the constant table behind the top bar's menus and turns a command code back into the item
 * it stands for. Each menu's items are written once, and their texts and second letters are copied
 * out at compile time into the separate arrays a Menu takes. A row then ties these to the title
 * button, the menu object and the code base. The main screen constructs its menus from the rows,
 * while menuitem searches them by code.
 */
#include "app/menus.h"

#include <array>
#include <cstddef>
#include <iterator>

#include "app/commands.h"
#include "app/mainscreen_layout.h"

namespace {

// An item's place sets its code: NEW is 1001 and EXIT 1005, so inserting or moving an item
// renumbers those after it. SAVE AS spells out the defaults only to reach its letter, since SAVE
// already has the S.
constexpr MenuItem FILE_ITEMS[] = {
    {"NEW", newpicture},   {"OPEN", openpicture},
    {"SAVE", savetofile},  {"SAVE AS", saveas, Kept::NOTHING, nullptr, 'a'},
    {"EXIT", exitprogram},
};
constexpr MenuItem EDIT_ITEMS[] = {
    {"SWAP SEL", swapselection, Kept::EXCHANGE, &Canvas::swap},
    {"OVERLAY", overlay, Kept::CHANGES},
    {"STRETCH", stretchpicture, Kept::CHANGES},
    {"SHRINK", shrinkpicture, Kept::CHANGES},
};
constexpr MenuItem IMAGE_ITEMS[] = {
    {"CLEAR ALL", clearpicture, Kept::CHANGES},
    {"FLIP HORIZ", fliphorizontally, Kept::FLIP, &Canvas::inverthoriz},
    {"FLIP VERT", flipvertically, Kept::FLIP, &Canvas::invertvert},
    {"INVERT COL", invertcolors, Kept::FLIP, &Canvas::invertcolors},
};
constexpr MenuItem HELP_ITEMS[] = {
    {"IMG INFO", imageinfo},
    {"ABOUT", about},
};

template <size_t count>
constexpr std::array<const char*, count> textsof(const MenuItem (&items)[count]) {
  std::array<const char*, count> texts{};
  for (size_t i = 0; i < count; ++i) texts[i] = items[i].text;
  return texts;
}

// An item without a second letter leaves a 0 in its place, so that the letters stay in step with
// the texts.
template <size_t count>
constexpr std::array<char, count> lettersof(const MenuItem (&items)[count]) {
  std::array<char, count> letters{};
  for (size_t i = 0; i < count; ++i) letters[i] = items[i].letter;
  return letters;
}

// The rows keep bare pointers into these arrays, which therefore have to last as long as the
// program.
constexpr auto FILE_TEXTS = textsof(FILE_ITEMS);
constexpr auto EDIT_TEXTS = textsof(EDIT_ITEMS);
constexpr auto IMAGE_TEXTS = textsof(IMAGE_ITEMS);
constexpr auto HELP_TEXTS = textsof(HELP_ITEMS);
constexpr auto FILE_LETTERS = lettersof(FILE_ITEMS);
constexpr auto EDIT_LETTERS = lettersof(EDIT_ITEMS);
constexpr auto IMAGE_LETTERS = lettersof(IMAGE_ITEMS);
constexpr auto HELP_LETTERS = lettersof(HELP_ITEMS);

// One `count` is deduced from all three arrays, so texts or letters of another length do not
// compile. EDIT and IMAGE both have four items, and a mix-up between those two would pass.
template <size_t count>
constexpr MenuTitle title(TextButton MainScreen::*button, Menu MainScreen::*menu, CommandBase base,
                          int checkbutton, const char* status, const MenuItem (&items)[count],
                          const std::array<const char*, count>& texts,
                          const std::array<char, count>& letters) {
  return {button,       menu,          base, checkbutton, status, items, static_cast<int>(count),
          texts.data(), letters.data()};
}

}  // namespace

constexpr MenuTitle MENUS[] = {
    title(&MainScreen::File, &MainScreen::fmenu, FILE_COMMANDS, 1,
          "File Menu : New, Open, Save, Save As, Exit", FILE_ITEMS, FILE_TEXTS, FILE_LETTERS),
    title(&MainScreen::Edit, &MainScreen::emenu, EDIT_COMMANDS, 2,
          "Edit Menu : Get Selection, Overlay Selection", EDIT_ITEMS, EDIT_TEXTS, EDIT_LETTERS),
    title(&MainScreen::Image, &MainScreen::imenu, IMAGE_COMMANDS, 3,
          "Image Menu : Clear, Flip <, Flip ^, Invert Colors", IMAGE_ITEMS, IMAGE_TEXTS,
          IMAGE_LETTERS),
    title(&MainScreen::Help, &MainScreen::hmenu, HELP_COMMANDS, 4, "Help Menu : About Pixra",
          HELP_ITEMS, HELP_TEXTS, HELP_LETTERS),
};
static_assert(std::size(MENUS) == MENU_COUNT, "one row for every menu");
static_assert(MENUS[MENU_FILE].menu == &MainScreen::fmenu, "the rows in MenuNumber order");

const MenuItem* menuitem(int code) {
  for (const MenuTitle& m : MENUS) {
    const int number = code - m.base;
    // Code 2003 gives 1003 for FILE, past its five items, then 3 for EDIT, which is STRETCH. A
    // bare base such as 2000 gives 0 and matches no item, as it opens the menu instead.
    if (number >= 1 && number <= m.count) return &m.items[number - 1];
  }
  return nullptr;
}
