#pragma once

class Canvas;
class Menu;
class TextButton;
struct LoopState;
struct MainScreen;

// What a menu item runs when it is chosen.
using Command = void (*)(MainScreen& s, LoopState& st);

// How the undo history keeps a command: not at all; by what it writes and
// the stores it replaces; or as its operation on the canvas, which is its own
// exact inverse, once it has changed the picture's pixels (FLIP) or the
// places of the picture and the selection (EXCHANGE).
enum class Kept { NOTHING, CHANGES, FLIP, EXCHANGE };

// One item of a menu: its text, its command, how undo keeps it, and a second
// letter (lower case) that chooses it too, for an item whose first letter is
// another's.
struct MenuItem {
  const char* text;
  Command run;
  Kept kept = Kept::NOTHING;
  void (Canvas::*inverse)() = nullptr;
  char letter = 0;
};

// The codes the item numbers of each menu are added to; a code equal to a
// base itself opens that menu.
enum CommandBase : int {
  FILE_COMMANDS = 1000,
  EDIT_COMMANDS = 2000,
  IMAGE_COMMANDS = 3000,
  HELP_COMMANDS = 4000,
};

// A menu of the top bar: the title button that opens it, the menu itself, the
// code its item numbers are added to, the hover state of its title, the
// status text shown while the pointer rests on the title, and its items top
// to bottom, with their texts and second letters in the form a Menu takes.
// The item numbered n
// (from 1) has the command code base + n.
struct MenuTitle {
  TextButton MainScreen::*title;
  Menu MainScreen::*menu;
  CommandBase base;
  int checkbutton;
  const char* status;
  const MenuItem* items;
  int count;
  const char* const* texts;
  const char* letters;
};

// FILE, EDIT, IMAGE and HELP from left to right; the arrow keys in an open
// menu move to its neighbour in this order, wrapping at both ends.
enum MenuNumber { MENU_FILE, MENU_EDIT, MENU_IMAGE, MENU_HELP, MENU_COUNT };
extern const MenuTitle MENUS[MENU_COUNT];

// The item whose command code is `code`, or nullptr when no item has it.
const MenuItem* menuitem(int code);
