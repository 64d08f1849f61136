/*
 * Runs a drop-down list as a modal loop over a saved piece of the screen. domodal places the box,
 * saves what lies under it, plays the animation, draws the list and then takes either a key or a
 * mouse poll in each pass until there is a result. The marked item is a local of domodal, counted
 * from 1 with 0 for none, which onkey and mark change by reference.
 */
#include "widgets/menu.h"

#include <climits>

#include "device/mouse.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/pacing.h"
#include "platform/random.h"
#include "widgets/bevel.h"
#include "widgets/savearea.h"

namespace {

constexpr int WIDTH = 100;
constexpr int ITEM = 20;

// What Menu::onkey gives for a key that leaves the menu open.
constexpr int MENU_STAYS_OPEN = INT_MIN;

}  // namespace

Menu::Menu(int xx, int yy, int n, const char* const* arr, const char* second)
    : num(n), x(xx), y(yy), text(arr), letters(second) {}

void Menu::display() {
  drawlist(-1);
}

void Menu::highlight(int, int yy, int sel) {
  // With y = 100, yy = 145 gives index 2, the third item.
  drawlist(sel != 0 ? sel - 1 : (yy - y) / ITEM);
}

void Menu::drawlist(int h) {
  // The whole box is repainted for each change of mark, which is what removes the previous mark.
  drawbutton(x, y, x + WIDTH, y + ITEM * num, LOOK_PRESSED);
  for (int i = 0; i < num; ++i) {
    const int top = y + ITEM * i;
    if (i == h) {
      drawbutton(x + 1, top + 2, x + WIDTH - 1, top + 19, LOOK_NORMAL);
      setcolor(8);
      outtextxy(x + 13, top + 9, text[i]);
      setcolor(14);
      outtextxy(x + 11, top + 7, text[i]);
    } else {
      setcolor(8);
      outtextxy(x + 10, top + 6, text[i]);
      setcolor(15);
      outtextxy(x + 9, top + 5, text[i]);
    }
  }
}

int Menu::iswithin(int xx, int yy) {
  if (x < xx && xx < x + WIDTH && y < yy && yy < y + ITEM * num) return (yy - y) / ITEM + 1;
  return 0;
}

void Menu::animate(int t) {
  const int height = ITEM * num;
  for (int i = 1; i <= num; ++i) {
    switch (t) {
      case OPENING_DOTS:
        for (int n = 0; n < 1000; ++n) {
          const int dy = random(height);
          const int dx = random(WIDTH);
          putpixel(x + dx, y + dy, 7);
        }
        delay(10);
        break;
      case OPENING_GROWING:
        // The right edge goes to x + 1, x + 51, x + 68 and so on, while each step adds one item's
        // height.
        drawbutton(x, y, x + WIDTH + 1 - WIDTH / i, y + ITEM * i, LOOK_PRESSED);
        delay(20);
        break;
      case OPENING_DROPPING:
        drawbutton(x, y, x + WIDTH, y + ITEM * i, LOOK_PRESSED);
        delay(20);
        break;
      case OPENING_RECTANGLES:
        setcolor(7);
        for (int n = 0; n < 1000; ++n) {
          const int b = random(height);
          const int r = random(WIDTH);
          const int tp = random(height);
          const int l = random(WIDTH);
          rectangle(x + l, y + tp, x + r, y + b);
        }
        break;
      default:
        delay(20);
        break;
    }
  }
}

void Menu::place(int dx, int dy) {
  if (dx >= 0 && dy >= 0) {
    x = dx;
    y = dy;
  }
  // The limits also apply to a position kept from the constructor. An x of 600 becomes 537, which
  // puts the right edge at 637.
  if (x < 0) x = 0;
  if (x + WIDTH + 1 > 639) x = 537;
  if (y < 0) y = 0;
  if (y + ITEM * num + 1 > 479) y = 477 - ITEM * num;
}

void Menu::mark(int& m, int item) {
  m = item;
  hidemouse();
  highlight(0, 0, m);
  showmouse();
}

int Menu::hotkeyitem(int k) const {
  for (int i = 0; i < num; ++i) {
    // Without the cast, a character above 127 could turn negative and never equal its key code.
    const int first = static_cast<unsigned char>(text[i][0]);
    if (first == k || first == k - 32 || first == k + 32) return i + 1;
  }
  // Setting bit 32 gives lower case for letters only, so other keys must be turned away first.
  // This second search runs after every item's first letter has failed.
  const bool letter = (k >= 'a' && k <= 'z') || (k >= 'A' && k <= 'Z');
  if (letters == nullptr || !letter) return 0;
  for (int i = 0; i < num; ++i) {
    if (letters[i] == (k | 32)) return i + 1;
  }
  return 0;
}

int Menu::onkey(int k, int& m) {
  switch (k) {
    case KEY_ENTER:
      // With nothing marked m is 0, so Enter then closes the menu as a cancel.
      return m;
    case KEY_ESCAPE:
      return 0;
    case KEY_UP:
      // Both 0 and 1 wrap to the last item, so Up works before anything is marked; Down likewise
      // goes from 0 to 1.
      mark(m, m - 1 <= 0 ? num : m - 1);
      return MENU_STAYS_OPEN;
    case KEY_DOWN:
      mark(m, m + 1 > num ? 1 : m + 1);
      return MENU_STAYS_OPEN;
    case KEY_LEFT:
      return MENU_ASKS_LEFT;
    case KEY_RIGHT:
      return MENU_ASKS_RIGHT;
    default: {
      const int item = hotkeyitem(k);
      return item != 0 ? item : MENU_STAYS_OPEN;
    }
  }
}

// A key is read instead of polling the mouse; either way the item under the
// pointer of the last poll is marked next, so a key's mark lasts only while
// the pointer is off the items.
int Menu::domodal(int opt, int dx, int dy) {
  const int oldx = x;
  const int oldy = y;
  place(dx, dy);

  hidemouse();
  // The save must follow place, which settles the rectangle, and hidemouse, or the pointer's image
  // would be saved with the screen. It must precede animate, which already draws over the area.
  ScreenUnder area(x, y, x + WIDTH, y + ITEM * num);
  animate(opt);
  display();
  showmouse();

  auto close = [&](int result) {
    hidemouse();
    area.restore();
    showmouse();
    // The position used for this run is dropped, so the next call starts from the stored one.
    x = oldx;
    y = oldy;
    return result;
  };

  // Until the first poll the pointer counts as outside the box with no button
  // down, which is what every later pass sees after a release.
  int m = 0;
  int mx = -1;
  int my = -1;
  int mb = 0;
  for (;;) {
    if (kbhit() == 0) {
      mouse_status(&mx, &my, &mb);
    } else {
      int k = getch();
      // An extended key arrives as two reads; the second is taken at once so that it isn't
      // mistaken for a separate key.
      if (k == KEY_EXTENDED) k = getch();
      const int result = onkey(k, m);
      if (result != MENU_STAYS_OPEN) return close(result);
    }

    const int h = iswithin(mx, my);
    if (h != 0 && h != m) {
      hidemouse();
      highlight(mx, my, 0);
      showmouse();
      m = h;
    }

    if (mb != 0) {
      while (mb != 0) mouse_status(&mx, &my, &mb);
      // A click counts on release. Letting go on the marked item chooses it and outside the box
      // cancels; with item 2 marked, letting go on item 4 keeps the menu open, and the next pass
      // can mark 4.
      const int released = iswithin(mx, my);
      if (released == m || released == 0) return close(released);
    }
    restpasses(REST_UNTIL_INPUT);
  }
}
