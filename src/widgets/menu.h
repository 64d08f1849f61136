#pragma once

// What Menu::domodal returns when the left or the right arrow key asks for
// the neighbouring menu.
constexpr int MENU_ASKS_LEFT = -1;
constexpr int MENU_ASKS_RIGHT = -2;

// The opening animations of a menu, one step per item: grey dots strewn over
// it, the box growing from its top-left corner, the box dropping down, and
// grey rectangles strewn over it; any other style only waits.
enum MenuOpening { OPENING_DOTS, OPENING_GROWING, OPENING_DROPPING, OPENING_RECTANGLES };

// A drop-down list of text items in a sunken box 100 pixels wide, 20 pixels
// per item. It opens over the screen, runs its own modal loop and puts back
// what it covered. It does not own its item texts; they must outlive it.
class Menu {
 public:
  int num;
  int type = 0;
  int x;
  int y;
  const char* const* text;
  // For each item, a second letter (lower case) that chooses it where no
  // item begins with that letter, or 0; null when no item has one.
  const char* letters;

  Menu(int xx, int yy, int n, const char* const* arr, const char* second = nullptr);

  // The list with no item marked.
  void display();
  // The list with item `sel` (1-based) marked, or with the item under `yy`
  // when `sel` is 0.
  void highlight(int xx, int yy, int sel);
  // The 1-based item under the point, 0 outside the box.
  int iswithin(int xx, int yy);
  // The opening animation of style `t` (a MenuOpening), one step per item.
  void animate(int t);
  // Opens the menu with animation `opt` (a MenuOpening), at (dx, dy) when both are 0 or
  // more, and runs it. Returns the item chosen (1..num), 0 when cancelled,
  // MENU_ASKS_LEFT or MENU_ASKS_RIGHT when an arrow key asks for the
  // neighbouring menu.
  int domodal(int opt, int dx, int dy);

 private:
  // The frame and every item, item `h` (0-based) marked; -1 marks none.
  void drawlist(int h);
  // Moves the box to (dx, dy) when both are 0 or more, and keeps it on the
  // screen.
  void place(int dx, int dy);
  // What key `k` does with item `m` marked: the menu's result, or
  // MENU_STAYS_OPEN once the arrow keys up and down have moved the mark.
  int onkey(int k, int& m);
  // Marks item `item` (1-based) as the one Enter would choose.
  void mark(int& m, int item);
  // The first item whose text begins with the letter `k` in either case,
  // else the first whose second letter is `k` in either case; 0 for none.
  int hotkeyitem(int k) const;
};
