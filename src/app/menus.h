#pragma once

class Menu;
class TextButton;
struct MainScreen;

// The items of the four menus, top to bottom; the menus only point to them.
extern const char* const fmenul[5];
extern const char* const emenul[4];
extern const char* const imenul[4];
extern const char* const hmenul[2];

// A menu of the top bar: the title button that opens it, the menu itself, the
// code its item numbers are added to, the hover state of its title and the
// status text shown while the pointer rests on the title.
struct MenuTitle {
  TextButton MainScreen::*title;
  Menu MainScreen::*menu;
  int base;
  int checkbutton;
  const char* status;
};

constexpr int MENU_COUNT = 4;

// FILE, EDIT, IMAGE and HELP from left to right; the arrow keys in an open
// menu move to its neighbour in this order, wrapping at both ends.
extern const MenuTitle MENUS[MENU_COUNT];
