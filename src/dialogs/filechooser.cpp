#include "dialogs/filechooser.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "device/mouse.h"
#include "dialogs/filepaths.h"
#include "platform/dirsearch.h"
#include "platform/frame.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/keyboard.h"
#include "platform/pacing.h"
#include "platform/swapname.h"
#include "widgets/bevel.h"
#include "widgets/textbutton.h"

std::string CURDIR;

namespace {

constexpr int ROWS = 10;
// Rows the list moves by for a notch of the wheel.
constexpr int WHEEL_ROWS = 3;
// The field takes as long a text as a path may be, so no name is ever cut.
constexpr size_t MAXTYPED = PATH_MAX - 1;
// The face kept clear beside an entry's label, inside the row's frame: the
// label and its shadow, a pixel to its left, stay within the row.
constexpr int LABEL_MARGIN = 3;
// The caret is the half block of code page 437.
constexpr char CARET[] = "\xDD";

// Shows a click on `button` with the pointer hidden.
void click(TextButton& button, int ms) {
  hidemouse();
  button.press(ms);
  showmouse();
}

// Hover states: which element is drawn highlighted.
enum Hover { NONE = 0, OK = 1, CANCEL = 2, UPLEVEL = 3, UP = 4, DOWN = 5, ROW0 = 6 };

// One run of the dialog: its geometry, the field text, the listed entries and
// the controls.
class FileChooser {
 public:
  FileChooser(int left, int top, const char* msg);
  std::string run();

 private:
  void list();
  void showlist(bool first);
  void drawfield();
  void showinfo(const DirEntry& entry);
  void accept();
  void onkey(int code);
  void type(char c, bool replaces);
  void onpress(int mx, int my, int mb);
  void onhover(int mx, int my);
  // Polls the mouse and acts on a press or the pointer's place; gives the
  // buttons.
  int mousepass();
  void unhover();
  Button* element(int which);
  void scroll(TextButton& button, bool downward);
  bool pagekey(int scan);
  void wheel();
  void scrollto(long long first);
  void openentry(size_t n);
  bool rowshown(int n) const { return start + n < filenames.size(); }
  bool canup() const { return start > 0; }
  bool candown() const { return start + ROWS < filenames.size(); }

  const int L, T, R, B, w, h;
  // The box shows the VGA colours while it runs; the caller draws the view
  // anew after it.
  FrameCover cover;
  std::string str;
  std::vector<DirEntry> filenames;
  size_t start = 0;
  TextButton filebutts[ROWS];
  TextButton uplevel, ok, cancel, up, down;
  int checkbutton = NONE;
  int ch = 1;
  bool con = true;
  // Whether the field's last component is the start pattern the chooser put
  // there, which the first character typed replaces.
  bool proposed = true;
  // The second code of an extended key that is no paging key, read with its
  // first: the next pass takes it as its key.
  int held = 0;
};

FileChooser::FileChooser(int left, int top, const char* msg)
    : L(left),
      T(top),
      R(left + 300),
      B(top + 250),
      w(textwidth("A")),
      h(textheight("A")),
      cover(L, T, R, B),
      str(listpattern(CURDIR)),
      uplevel("UP LEVEL", R - 90, T + 40, R - 10, T + 60),
      ok("OK", R - 90, T + 110, R - 10, T + 130),
      cancel("CANCEL", R - 90, T + 140, R - 10, T + 160),
      up("<", R - 160, T + 32, R - 140, T + 52),
      down(">", R - 160, T + 150, R - 140, T + 170) {
  list();
  hidemouse();
  drawbutton(L, T + 21, R, B, LOOK_NORMAL);
  drawtextbutton(msg, L, T, R, T + 20, LOOK_TITLE);
  ok.display(LOOK_NORMAL);
  cancel.display(LOOK_NORMAL);
  uplevel.display(LOOK_NORMAL);
  drawinputbox(L + 10, B - 60, R - 10, B - 40);
  showmouse();
  showlist(true);
}

// An extended key's first code makes its pass one of mouse handling and
// its second code the next pass's key, unless it is one of the paging keys,
// which move the list at once.
std::string FileChooser::run() {
  takewheel();
  while (con) {
    if (ch != 0) drawfield();
    if (held != 0) {
      ch = held;
      held = 0;
      proposed = false;
    } else {
      const bool key = kbhit();
      ch = key ? getch() : 0;
      if (key && ch == KEY_EXTENDED && kbhit()) {
        const int scan = getch();
        if (pagekey(scan)) continue;
        held = scan;
      }
    }
    wheel();
    int mb = 0;
    if (ch != 0) {
      onkey(ch);
    } else {
      mb = mousepass();
    }
    // While a button is held every pass acts on it, and a key is answered
    // by the next pass, which redraws the field before it rests; otherwise
    // the pass waits for input.
    if (con && mb == 0 && held == 0 && ch == 0) restpasses(REST_UNTIL_INPUT);
  }
  return str;
}

int FileChooser::mousepass() {
  int mx = 0, my = 0, mb = 0;
  mouse_status(&mx, &my, &mb);
  if (mb != 0) {
    onpress(mx, my, mb);
  } else {
    onhover(mx, my);
  }
  return mb;
}

// The program's swap files are no pictures, so they are never offered.
void FileChooser::list() {
  filenames = dirsearch(fieldpath(str));
  std::erase_if(filenames, [](const DirEntry& entry) { return isswapname(entry.name.c_str()); });
  start = 0;
}

// Puts the visible part of the list in the rows, with "<" only while the list
// is scrolled down and ">" only while entries follow below the last row. A
// name too long for its row is cut short there.
void FileChooser::showlist(bool first) {
  if (!first) {
    hidemouse();
    setfillstyle(1, 7);
    bar(L + 2, T + 32, R - 140, T + 172);
    showmouse();
  }
  const int rowright = L + 15 * w;
  const int labelwidth = rowright - (L + 2) - 2 * (1 + LABEL_MARGIN) - 1;
  for (int n = 0; n < ROWS && rowshown(n); ++n) {
    const int rowtop = T + 32 + n * (h + 6);
    const std::string shown = shortenname(filenames[start + n].name, labelwidth);
    filebutts[n].set(shown.c_str(), L + 2, rowtop, rowright, rowtop + h + 5);
  }
  hidemouse();
  for (int n = 0; n < ROWS && rowshown(n); ++n) filebutts[n].display(LOOK_NORMAL);
  if (canup()) up.display(LOOK_NORMAL);
  if (candown()) down.display(LOOK_NORMAL);
  showmouse();
  // The rows now hold other entries, so no element counts as highlighted.
  checkbutton = NONE;
}

// The field shows the end of its text so the caret always stays inside it.
void FileChooser::drawfield() {
  const std::string shown = visibletail(str, R - L - 23 - textwidth(CARET));
  const int x = L + textwidth(shown.c_str()) + 13;
  hidemouse();
  drawinputbox(L + 10, B - 60, R - 10, B - 40);
  setcolor(0);
  outtextxy(L + 13, B - 55, shown.c_str());
  outtextxy(x, B - 55, CARET);
  showmouse();
}

void FileChooser::showinfo(const DirEntry& entry) {
  setfillstyle(1, 7);
  bar(L + 10, B - 30, R - 10, B - 10);
  DirEntry found;
  if (!findentry(CURDIR + "/" + entry.name, found)) return;
  const std::string text =
      found.isdir ? "DIRECTORY"
                  : "FILE [Size:" + stringfromlong(static_cast<long>(found.size)) + " bytes.]";
  setcolor(0);
  outtextxy(L + 10, B - 30, text.c_str());
  setcolor(15);
  outtextxy(L + 11, B - 29, text.c_str());
}

// A text without a star is the result; a pattern is listed and its directory
// becomes the current one.
void FileChooser::accept() {
  if (checkvalid(str)) {
    con = false;
    return;
  }
  CURDIR = getclean(fieldpath(str));
  list();
  showlist(false);
}

void FileChooser::onkey(int code) {
  const bool replaces = proposed;
  proposed = false;
  if (code == KEY_BACKSPACE) {
    if (!str.empty()) str.pop_back();
  } else if (code == KEY_ENTER) {
    click(ok, 200);
    accept();
  } else if (code == KEY_ESCAPE) {
    click(cancel, 200);
    str.clear();
    con = false;
  } else if (code >= ' ' && code < 127) {
    type(static_cast<char>(code), replaces);
  }
}

// A name typed over the start pattern lies in the directory on show; a '/'
// typed there begins a whole path of its own.
void FileChooser::type(char c, bool replaces) {
  if (replaces) str.erase(c == '/' ? 0 : str.rfind('/') + 1);
  if (str.size() < MAXTYPED) str.push_back(c);
}

// A press acts where the button is released, except on the scroll buttons,
// which act at once so that holding them scrolls one row per pass.
void FileChooser::onpress(int mx, int my, int mb) {
  unhover();
  if (!up.iswithin(mx, my) && !down.iswithin(mx, my)) {
    while (mb != 0) mouse_status(&mx, &my, &mb);
  }
  if (ok.iswithin(mx, my)) {
    click(ok, 200);
    accept();
  } else if (cancel.iswithin(mx, my)) {
    str.clear();
    con = false;
  } else if (uplevel.iswithin(mx, my)) {
    uponelevel();
    str = listpattern(CURDIR);
    proposed = true;
    ch = 1;
    click(uplevel, 200);
    list();
    showlist(false);
  } else if (up.iswithin(mx, my)) {
    if (canup()) scroll(up, false);
  } else if (down.iswithin(mx, my)) {
    if (candown()) scroll(down, true);
  } else {
    for (int n = 0; n < ROWS && rowshown(n); ++n) {
      if (filebutts[n].iswithin(mx, my)) {
        openentry(start + n);
        return;
      }
    }
  }
}

void FileChooser::scroll(TextButton& button, bool downward) {
  start = downward ? start + 1 : start - 1;
  click(button, 10);
  showlist(false);
}

// Home and End go to the list's ends, PageUp and PageDown a page of rows
// back and on.
bool FileChooser::pagekey(int scan) {
  const long long first = static_cast<long long>(start);
  if (scan == KEY_HOME) {
    scrollto(0);
  } else if (scan == KEY_END) {
    scrollto(LLONG_MAX);
  } else if (scan == KEY_PAGEUP) {
    scrollto(first - ROWS);
  } else if (scan == KEY_PAGEDOWN) {
    scrollto(first + ROWS);
  } else {
    return false;
  }
  return true;
}

// Away from the user the wheel goes back up the list, whatever key is held.
void FileChooser::wheel() {
  const WheelNotches n = takewheel();
  long long notches = 0;
  for (const int v : n.vertical) notches += v;
  if (notches != 0) scrollto(static_cast<long long>(start) - notches * WHEEL_ROWS);
}

// Shows the list from entry `first` on, kept where the last row still
// holds an entry.
void FileChooser::scrollto(long long first) {
  const long long last = std::max<long long>(0, static_cast<long long>(filenames.size()) - ROWS);
  const size_t to = static_cast<size_t>(std::clamp<long long>(first, 0, last));
  if (to == start) return;
  unhover();
  start = to;
  showlist(false);
}

// A directory is entered and listed; a file ends the dialog with its path.
// The entry's own directory flag decides, since names here say nothing.
void FileChooser::openentry(size_t n) {
  const std::string path = entrydir(str) + filenames[n].name;
  if (filenames[n].isdir) {
    CURDIR = path;
    str = listpattern(path);
    proposed = true;
    ch = 1;
    list();
    showlist(false);
  } else {
    str = path;
    con = false;
  }
}

void FileChooser::onhover(int mx, int my) {
  if (checkbutton != NONE) {
    Button* const shown = element(checkbutton);
    if (shown == nullptr || !shown->iswithin(mx, my)) unhover();
    return;
  }
  for (int which = OK; which <= DOWN; ++which) {
    Button* const candidate = element(which);
    if (candidate != nullptr && candidate->iswithin(mx, my)) {
      checkbutton = which;
      hidemouse();
      candidate->highlight();
      showmouse();
      return;
    }
  }
  for (int n = 0; n < ROWS && rowshown(n); ++n) {
    if (filebutts[n].iswithin(mx, my)) {
      hidemouse();
      filebutts[n].display(LOOK_TITLE);
      showinfo(filenames[start + n]);
      showmouse();
      checkbutton = ROW0 + n;
      return;
    }
  }
}

// The element of hover state `which` while it is shown, else null.
Button* FileChooser::element(int which) {
  if (which >= ROW0) return rowshown(which - ROW0) ? &filebutts[which - ROW0] : nullptr;
  if ((which == UP && !canup()) || (which == DOWN && !candown())) return nullptr;
  Button* const fixed[] = {nullptr, &ok, &cancel, &uplevel, &up, &down};
  return fixed[which];
}

// Draws the highlighted element in its normal look again.
void FileChooser::unhover() {
  Button* const shown = element(checkbutton);
  if (shown != nullptr) {
    hidemouse();
    shown->display(LOOK_NORMAL);
    showmouse();
  }
  checkbutton = NONE;
}

}  // namespace

std::string getfilename(int left, int top, const char* msg) {
  FileChooser chooser(left, top, msg);
  return chooser.run();
}
