#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend.h"
#include "screen.h"

// Raised when a script cannot go on: it ran out while the program waits for
// input, or the program polled a very large number of times without the
// script advancing. Tests see it as a failure with its message.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A backend without a window, driven by a script of input steps. Each poll
// that finds its queue empty (the key queue for key reads, the mouse queue
// for mouse polls) advances the script by one step; checks run as soon as
// they are reached, looks once the program has let a frame's time go by.
// Time is simulated: it advances only by sleeps, idle polls and rests.
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(bool mouse = true);

  // Script steps, in order. Positions are screen pixels.
  HeadlessBackend& move(int x, int y);                    // pointer moves, buttons kept
  HeadlessBackend& press(int buttons = 1);                // buttons go down where the pointer is
  HeadlessBackend& release();                             // all buttons go up
  HeadlessBackend& click(int x, int y, int buttons = 1);  // move, press, release
  // Moves, sets the buttons and lets go of all of them, all in one poll: a
  // touchpad tap, or a quick move and release of a held button.
  HeadlessBackend& tap(int x, int y, int buttons = 1);
  HeadlessBackend& key(int code);           // one key code
  HeadlessBackend& extkey(int scan);        // 0 then the scan code
  HeadlessBackend& type(const char* text);  // one key per character
  // Keys typed in the same instant as the step before them, queued with it
  // before the program polls again, as a window hands over a press and the
  // keys that came right after it.
  HeadlessBackend& withkeys(const char* text);
  HeadlessBackend& idle(int polls);                  // lets polls pass with no input
  HeadlessBackend& check(std::function<void()> fn);  // runs when the program gets here
  // The user gives no input until the answer to the input so far is seen,
  // and looks at the window a frame's time (FRAME_MS) and a pass after the
  // script got here, seeing what was presented last: `fn` runs with the
  // graphics operations on that frame. A rest that would last beyond the
  // look ends at it.
  HeadlessBackend& look(std::function<void()> fn);
  HeadlessBackend& closewindow();  // the window's close button
  // Wheel notches (vertical positive away from the user, horizontal to the
  // right) with the modifier key `modifier` (a WheelModifier) held.
  HeadlessBackend& wheel(int vertical, int horizontal = 0, int modifier = 0);
  // A file dropped on the window.
  HeadlessBackend& drop(const std::string& path);

  // Whether every step has been used.
  bool finished() const;
  size_t remaining() const;

  // Counters for tests.
  uint64_t polls() const { return polls_; }
  // The polls the program made itself, without the idle ones its rests took.
  uint64_t ownpolls() const { return ownpolls_; }
  uint64_t presents() const { return presents_; }
  // The window's name as the program last gave it.
  const std::string& title() const { return title_; }
  // Polls allowed without the script advancing before a ScriptError.
  void setpolllimit(uint64_t limit) { polllimit_ = limit; }

  bool hasmouse() override;
  void pump(bool wantkey, bool idle) override;
  void keepalive() override {}
  uint64_t nowms() override;
  void sleepms(int ms) override;
  // A rest takes idle polls of the script, two for each pass (the key read
  // and the mouse poll of a pass of the main loop), as far as they go, and
  // before a look the time until it.
  int rest(int passes) override;
  bool takedrop(std::string& path) override;
  // A clipboard of the script's own, which a test fills and reads; it
  // hands out its PNG file where it holds one.
  bool setclipboard(ClipboardPicture picture) override;
  bool getclipboard(std::vector<uint8_t>& file) override;
  ClipboardPicture clipboard;
  void present(const uint32_t* rgb) override;
  bool showsframes() const override { return false; }
  void settitle(const char* title) override { title_ = title; }

 private:
  struct Step {
    enum Kind { Move, Buttons, Tap, Key, With, Idle, Check, Close, Wheel, Look, Drop } kind;
    int a = 0;
    int b = 0;
    int c = 0;
    std::function<void()> fn;
    std::string path;
  };
  // Takes steps up to one that gives input; false when a look waits for
  // its moment.
  bool advance(bool wantkey);
  // Whether the look at the head of the script is due; its moment is set
  // when it is first asked.
  bool lookdue();
  int resttolook(int passes);
  void lookatshown(const Step& step);

  bool mouse_;
  std::deque<Step> steps_;
  int x_ = 320;
  int y_ = 240;
  int buttons_ = 0;
  int idleleft_ = 0;
  uint64_t now_ = 0;
  uint64_t polls_ = 0;
  uint64_t ownpolls_ = 0;
  uint64_t presents_ = 0;
  std::string title_;
  uint64_t sinceadvance_ = 0;
  uint64_t polllimit_ = 5'000'000;
  bool lookset_ = false;
  uint64_t lookat_ = 0;
  // The looks still in the script, and while there are any the frame last
  // presented (a blank window before the first).
  int looks_ = 0;
  std::unique_ptr<Screen> shown_;
  std::string dropped_;
  bool hasdrop_ = false;
};

// Puts every run-wide state of the platform and device layers back to its
// start (screen, input queues, pointer, random generator, pacing) and installs
// `backend`. Tests call it first so that they never depend on order.
void startplatform(Backend* backend);
