#include "soak_script.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/input.h"
#include "platform/keyboard.h"

namespace {

// The scan codes of the menus' Alt keys and of the extended keys.
constexpr int MENU_SCANS[4] = {KEY_ALT_F, KEY_ALT_E, KEY_ALT_I, KEY_ALT_H};
constexpr int EXTENDED[] = {59, 60, 61, 62, 63, 68, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83};
// The titles' centres and each menu's number of items.
constexpr int TITLE_X[4] = {30, 90, 150, 210};
constexpr int MENU_ITEMS[4] = {5, 4, 4, 2};
constexpr int EXIT_ITEM = 5;
// EDIT's STRETCH and SHRINK.
constexpr int EDIT_MENU = 1;
constexpr int STRETCH_ITEM = 3;
constexpr int SHRINK_ITEM = 4;
// Pictures in the swap files beyond this are shrunk rather than stretched,
// so that the run keeps its pace.
constexpr uint64_t LARGE_SWAP = 64ull << 20;
// Actions between two memory samples; EXIT requests before a hang is called.
constexpr uint64_t SAMPLE_EVERY = 50;
// Wall time between two lines of progress, well inside the 15 seconds a
// watcher of the test command waits at most for a sign of life.
constexpr std::chrono::seconds PROGRESS_EVERY(10);
constexpr int EXIT_REQUESTS = 50;

enum Kind { Click, Drag, Tool, Command, Key, Name, Rest, Move, KINDS };

uint64_t swapbytes() {
  uint64_t total = 0;
  DIR* dir = opendir(".");
  if (dir == nullptr) return 0;
  while (const dirent* entry = readdir(dir)) {
    struct stat st;
    if (std::strncmp(entry->d_name, "Pixra", 5) == 0 && stat(entry->d_name, &st) == 0) {
      total += static_cast<uint64_t>(st.st_size);
    }
  }
  closedir(dir);
  return total;
}

}  // namespace

const std::vector<const char*>& SoakScript::kinds() {
  static const std::vector<const char*> names = {"clicks", "drags", "tools", "commands",
                                                 "keys",   "names", "rests", "moves"};
  return names;
}

SoakScript::SoakScript(uint32_t seed, std::chrono::steady_clock::time_point end,
                       uint64_t maxactions)
    : random_(seed),
      begun_(std::chrono::steady_clock::now()),
      said_(begun_),
      end_(end),
      maxactions_(maxactions),
      seed_(seed),
      counts_(KINDS, 0) {}

void SoakScript::start(HeadlessBackend& backend) {
  b_ = &backend;
  exitrequests_ = 0;
  ++runs_;
  b_->key(' ');
  b_->check([this] { next(); });
}

bool SoakScript::over() const {
  return actions_ >= maxactions_ || std::chrono::steady_clock::now() >= end_;
}

// Runs as a check step: one more action, or the request to end, and the
// check that comes after it.
void SoakScript::next() {
  if (actions_ % SAMPLE_EVERY == 0) memory_.push_back(samplememory());
  progress();
  if (over()) {
    askexit();
  } else {
    act();
    ++actions_;
  }
  b_->check([this] { next(); });
}

void SoakScript::progress() {
  const auto now = std::chrono::steady_clock::now();
  if (now - said_ < PROGRESS_EVERY) return;
  said_ = now;
  std::printf("soak: %.0f seconds, run %llu, %llu actions\n",
              std::chrono::duration<double>(now - begun_).count(),
              static_cast<unsigned long long>(runs_), static_cast<unsigned long long>(actions_));
  std::fflush(stdout);
}

// Ends whatever is open (a tip by a move, a drag by the release, a menu, a
// box, the chooser or the text tool by Esc), then chooses EXIT. A read-out
// or a tip waits for a move: every key here follows a move of its own.
void SoakScript::askexit() {
  if (++exitrequests_ > EXIT_REQUESTS) {
    std::fprintf(
        stderr, "soak: the program did not end after %d requests to EXIT (seed %u, %llu actions)\n",
        EXIT_REQUESTS, seed_, static_cast<unsigned long long>(actions_));
    std::_Exit(1);
  }
  const auto nudge = [this] {
    ++nudges_;
    b_->move(300 + nudges_ % 37, 470 - nudges_ % 7).idle(2);
  };
  nudge();
  b_->release();
  for (const int key : {KEY_ESCAPE, KEY_ESCAPE}) {
    nudge();
    b_->key(key);
  }
  nudge();
  b_->extkey(MENU_SCANS[0]);
  for (int i = 0; i < EXIT_ITEM; ++i) {
    nudge();
    b_->extkey(KEY_DOWN);
  }
  nudge();
  b_->key(KEY_ENTER);
}

int SoakScript::pick(int n) {
  return static_cast<int>(random_() % static_cast<uint32_t>(n));
}

void SoakScript::position(int& x, int& y) {
  x = pick(640);
  y = pick(480);
}

// Mostly the left or the right button, sometimes both or the middle one.
int SoakScript::buttons() {
  const int r = pick(10);
  return r < 6 ? 1 : r < 9 ? 2 : (r == 9 ? 3 : 4);
}

void SoakScript::click() {
  int x, y;
  position(x, y);
  b_->move(x, y).press(buttons()).release();
}

// The user types now and then while the button is held: in the same instant
// as the press, between moves, and in the same instant as the release.
void SoakScript::drag() {
  int x, y;
  position(x, y);
  b_->move(x, y).press(buttons());
  if (pick(8) == 0) withkey();
  for (int i = pick(12) + 1; i > 0; --i) {
    x = std::clamp(x + pick(121) - 60, 0, 639);
    y = std::clamp(y + pick(121) - 60, 0, 479);
    b_->move(x, y);
    if (pick(8) == 0) key();
  }
  b_->release();
  if (pick(8) == 0) withkey();
}

void SoakScript::withkey() {
  const char typed[2] = {static_cast<char>(' ' + pick(95)), '\0'};
  b_->withkeys(typed);
}

void SoakScript::tool() {
  const int t = pick(16);
  b_->move(13 + 22 * (t % 2), 241 + 22 * (t / 2)).press().release();
}

// One of the fifteen commands, by its menu's key and the arrow keys or by
// the mouse on the title and the item.
void SoakScript::command() {
  const int menu = pick(4);
  int item = pick(MENU_ITEMS[menu]) + 1;
  if (menu == EDIT_MENU && item == STRETCH_ITEM && swapbytes() > LARGE_SWAP) item = SHRINK_ITEM;
  if (pick(2) == 0) {
    b_->extkey(MENU_SCANS[menu]).idle(5);
    for (int i = 0; i < item; ++i) b_->extkey(KEY_DOWN);
    b_->key(KEY_ENTER);
  } else {
    b_->move(TITLE_X[menu], 10).press().release().idle(5);
    b_->move(TITLE_X[menu] - 20 + 50, 22 + 20 * (item - 1) + 10).press().release();
  }
}

void SoakScript::key() {
  const int r = pick(10);
  if (r < 5) {
    b_->key(' ' + pick(95));
  } else if (r < 7) {
    b_->extkey(EXTENDED[pick(sizeof EXTENDED / sizeof EXTENDED[0])]);
  } else {
    const int plain[] = {KEY_ENTER, KEY_ESCAPE, KEY_BACKSPACE, 9, KEY_CTRL_Z, KEY_CTRL_Y};
    b_->key(plain[pick(6)]);
  }
}

// A short file name typed after a few Backspaces, as into the file chooser.
void SoakScript::name() {
  for (int i = pick(5); i > 0; --i) b_->key(KEY_BACKSPACE);
  for (int i = pick(6) + 1; i > 0; --i) b_->key('a' + pick(26));
  if (pick(4) != 0) b_->type(".bmp");
  b_->key(KEY_ENTER);
}

// Rests, often over a tool button, long enough for its tip.
void SoakScript::rest() {
  if (pick(2) == 0) {
    const int t = pick(16);
    b_->move(13 + 22 * (t % 2), 241 + 22 * (t / 2));
  }
  b_->idle(pick(200));
}

void SoakScript::act() {
  const int r = pick(100);
  const Kind kind = r < 20   ? Click
                    : r < 35 ? Drag
                    : r < 45 ? Tool
                    : r < 60 ? Command
                    : r < 80 ? Key
                    : r < 85 ? Name
                    : r < 90 ? Rest
                             : Move;
  ++counts_[kind];
  switch (kind) {
    case Click:
      click();
      break;
    case Drag:
      drag();
      break;
    case Tool:
      tool();
      break;
    case Command:
      command();
      break;
    case Key:
      key();
      break;
    case Name:
      name();
      break;
    case Rest:
      rest();
      break;
    case Move: {
      int x, y;
      position(x, y);
      b_->move(x, y);
      // Now and then a few notches of the wheel, plain, with Shift or with
      // Ctrl, where the pointer went.
      if (pick(3) == 0) b_->wheel(pick(7) - 3, 0, pick(WHEEL_MODIFIERS));
      break;
    }
    case KINDS:
      break;
  }
}
