#include "input.h"

#include <algorithm>
#include <climits>

#include "graphics.h"

// Both queues are fixed rings. A move queued right after another move only
// updates its position, so a mouse that moves while the program waits for a
// key cannot fill the queue; button changes are always kept in order. Each
// key remembers how many button changes came before it, so that it waits
// until they are taken: a key typed after a press is read once the press has
// been acted on.

namespace {

struct MouseEvent {
  int x;
  int y;
  int buttons;
  // Fixed when the event is queued; takemouse and takemoves use it to know where to stop.
  bool change;  // the buttons differ from the event before
};

struct KeyEvent {
  int code;
  // The button changes queued before it.
  unsigned long long after;
};

constexpr int MOUSE_CAPACITY = 256;
constexpr int KEY_CAPACITY = 256;

struct Input {
  MouseEvent mouse[MOUSE_CAPACITY];
  int mousefirst = 0;
  int mousecount = 0;
  KeyEvent keys[KEY_CAPACITY];
  int keyfirst = 0;
  int keycount = 0;
  int x = SCREEN_WIDTH / 2;
  int y = SCREEN_HEIGHT / 2;
  int buttons = 0;
  unsigned long long arrivals = 0;
  // Button changes queued so far, and those taken (or dropped) of them.
  unsigned long long changesqueued = 0;
  unsigned long long changestaken = 0;
  WheelNotches wheel;
  bool spaceheld = false;
};

Input input;

// Index 0 is the oldest event and mousecount - 1 the newest; callers check that the event exists.
MouseEvent& mouseat(int index) {
  return input.mouse[(input.mousefirst + index) % MOUSE_CAPACITY];
}

// Takes the oldest mouse event into the current state.
void takeoldest() {
  const MouseEvent& event = mouseat(0);
  input.x = event.x;
  input.y = event.y;
  input.buttons = event.buttons;
  if (event.change) ++input.changestaken;
  input.mousefirst = (input.mousefirst + 1) % MOUSE_CAPACITY;
  --input.mousecount;
}

}  // namespace

void queuemouse(int x, int y, int buttons) {
  x = std::clamp(x, 0, SCREEN_WIDTH - 1);
  y = std::clamp(y, 0, SCREEN_HEIGHT - 1);
  ++input.arrivals;
  const int previous = input.mousecount > 0 ? mouseat(input.mousecount - 1).buttons : input.buttons;
  const bool change = buttons != previous;
  if (!change && input.mousecount > 0 && !mouseat(input.mousecount - 1).change) {
    MouseEvent& last = mouseat(input.mousecount - 1);
    last.x = x;
    last.y = y;
    return;
  }
  if (input.mousecount == MOUSE_CAPACITY) takeoldest();
  if (change) ++input.changesqueued;
  mouseat(input.mousecount++) = {x, y, buttons, change};
}

void queuekey(int code) {
  ++input.arrivals;
  if (input.keycount == KEY_CAPACITY) {
    input.keyfirst = (input.keyfirst + 1) % KEY_CAPACITY;
    --input.keycount;
  }
  input.keys[(input.keyfirst + input.keycount++) % KEY_CAPACITY] = {code, input.changesqueued};
}

bool mousequeued() {
  return input.mousecount > 0;
}

bool keyqueued() {
  return input.keycount > 0 && input.keys[input.keyfirst].after <= input.changestaken;
}

bool keywaiting() {
  return input.keycount > 0;
}

bool takemouse(int& x, int& y, int& buttons) {
  if (input.mousecount == 0) return false;
  bool change = false;
  while (input.mousecount > 0 && !change) {
    change = mouseat(0).change;
    takeoldest();
  }
  currentmouse(x, y, buttons);
  return true;
}

bool takemoves(int& x, int& y, int& buttons) {
  // A change at the front ends the loop at once, leaving both the event and the taken state
  // untouched.
  while (input.mousecount > 0 && !mouseat(0).change) {
    input.x = mouseat(0).x;
    input.y = mouseat(0).y;
    input.mousefirst = (input.mousefirst + 1) % MOUSE_CAPACITY;
    --input.mousecount;
  }
  currentmouse(x, y, buttons);
  return input.mousecount > 0;
}

void dropmouse() {
  if (input.mousecount == 0) return;
  const MouseEvent& last = mouseat(input.mousecount - 1);
  input.x = last.x;
  input.y = last.y;
  input.buttons = last.buttons;
  input.mousecount = 0;
  input.changestaken = input.changesqueued;
}

void currentmouse(int& x, int& y, int& buttons) {
  x = input.x;
  y = input.y;
  buttons = input.buttons;
}

void latestmouse(int& x, int& y) {
  if (input.mousecount > 0) {
    const MouseEvent& last = mouseat(input.mousecount - 1);
    x = last.x;
    y = last.y;
    return;
  }
  x = input.x;
  y = input.y;
}

// The queue is left alone, so events already waiting will replace this position when they are
// taken.
void setmouse(int x, int y) {
  input.x = std::clamp(x, 0, SCREEN_WIDTH - 1);
  input.y = std::clamp(y, 0, SCREEN_HEIGHT - 1);
}

bool takekey(int& code) {
  if (input.keycount == 0) return false;
  const KeyEvent& key = input.keys[input.keyfirst];
  while (input.changestaken < key.after && input.mousecount > 0) takeoldest();
  input.changestaken = std::max(input.changestaken, key.after);
  code = key.code;
  input.keyfirst = (input.keyfirst + 1) % KEY_CAPACITY;
  --input.keycount;
  return true;
}

// A count that a wheel spun on and on would carry beyond an int stops there.
void queuewheel(int vertical, int horizontal, WheelModifier modifier) {
  ++input.arrivals;
  // The sum is formed in 64 bits before clamping: INT_MAX plus 1 stays INT_MAX instead of
  // overflowing.
  const auto add = [](int& count, int notches) {
    count = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(count) + notches, INT_MIN, INT_MAX));
  };
  add(input.wheel.vertical[modifier], vertical);
  add(input.wheel.horizontal[modifier], horizontal);
}

WheelNotches takewheel() {
  const WheelNotches taken = input.wheel;
  input.wheel = WheelNotches{};
  return taken;
}

unsigned long long inputarrivals() {
  return input.arrivals;
}

// The arrival count also returns to 0, so a value read before the reset cannot be compared with a
// later one.
void resetinput() {
  input = Input{};
}

void setspaceheld(bool held) {
  input.spaceheld = held;
}

bool spaceheld() {
  return input.spaceheld;
}
