/*
 * Plays a scripted user to the program without a window. The builder calls append steps to one
 * queue, and pump takes them from its front as the program polls, passing keys and mouse states on
 * to the input queues in script order. Sleeps, idle polls and rests move one clock, on which looks
 * wait for their moment. While looks remain, the presented screen is kept, so that a look reads
 * what was last shown and not what has been drawn since.
 */
#include "headless.h"

#include <algorithm>
#include <string>

#include "input.h"
#include "pacing.h"
#include "shutdown.h"

// Time is simulated: sleeps advance the clock by their length, and a poll
// that found nothing new the last time advances it by 1 ms, as the short wait
// of a real backend does, so that frame pacing works during polling loops.
// A rest advances it by the passes it takes.

HeadlessBackend::HeadlessBackend(bool mouse) : mouse_(mouse) {}

HeadlessBackend& HeadlessBackend::move(int x, int y) {
  steps_.push_back({Step::Move, x, y, 0, {}, {}});
  return *this;
}

HeadlessBackend& HeadlessBackend::press(int buttons) {
  steps_.push_back({Step::Buttons, buttons, 0, 0, {}, {}});
  return *this;
}

HeadlessBackend& HeadlessBackend::release() {
  steps_.push_back({Step::Buttons, 0, 0, 0, {}, {}});
  return *this;
}

HeadlessBackend& HeadlessBackend::click(int x, int y, int buttons) {
  return move(x, y).press(buttons).release();
}

HeadlessBackend& HeadlessBackend::tap(int x, int y, int buttons) {
  steps_.push_back({Step::Tap, x, y, buttons, {}, {}});
  return *this;
}

HeadlessBackend& HeadlessBackend::key(int code) {
  steps_.push_back({Step::Key, code, 0, 0, {}, {}});
  return *this;
}

// Two steps, so the scan code is queued by a later poll than the 0 before it.
HeadlessBackend& HeadlessBackend::extkey(int scan) {
  return key(0).key(scan);
}

HeadlessBackend& HeadlessBackend::type(const char* text) {
  // The cast keeps bytes from 128 up positive where char is signed.
  for (const char* c = text; *c != '\0'; ++c) key(static_cast<unsigned char>(*c));
  return *this;
}

HeadlessBackend& HeadlessBackend::withkeys(const char* text) {
  for (const char* c = text; *c != '\0'; ++c) {
    steps_.push_back({Step::With, static_cast<unsigned char>(*c), 0, 0, {}, {}});
  }
  return *this;
}

HeadlessBackend& HeadlessBackend::idle(int polls) {
  steps_.push_back({Step::Idle, polls, 0, 0, {}, {}});
  return *this;
}

HeadlessBackend& HeadlessBackend::check(std::function<void()> fn) {
  steps_.push_back({Step::Check, 0, 0, 0, std::move(fn), {}});
  return *this;
}

HeadlessBackend& HeadlessBackend::look(std::function<void()> fn) {
  steps_.push_back({Step::Look, 0, 0, 0, std::move(fn), {}});
  if (!shown_) shown_ = std::make_unique<Screen>();
  ++looks_;
  return *this;
}

HeadlessBackend& HeadlessBackend::closewindow() {
  steps_.push_back({Step::Close, 0, 0, 0, {}, {}});
  return *this;
}

HeadlessBackend& HeadlessBackend::wheel(int vertical, int horizontal, int modifier) {
  steps_.push_back({Step::Wheel, vertical, horizontal, modifier, {}, {}});
  return *this;
}

HeadlessBackend& HeadlessBackend::drop(const std::string& path) {
  steps_.push_back({Step::Drop, 0, 0, 0, {}, path});
  return *this;
}

// True once the last step is taken, even if its idle polls or queued input are still outstanding.
bool HeadlessBackend::finished() const {
  return steps_.empty();
}

size_t HeadlessBackend::remaining() const {
  return steps_.size();
}

bool HeadlessBackend::hasmouse() {
  return mouse_;
}

void HeadlessBackend::pump(bool wantkey, bool idle) {
  ++polls_;
  ++ownpolls_;
  if (idle) ++now_;
  // The poll that reaches idle(3) already passes without input and sets the count to 3; the next
  // three end here, so the step after it comes with the fifth poll.
  if (idleleft_ > 0) {
    --idleleft_;
    sinceadvance_ = 0;
    return;
  }
  // Only the queue asked for counts: a mouse poll moves the script on even while a key lies
  // unread.
  if (!(wantkey ? keywaiting() : mousequeued()) && advance(wantkey)) {
    while (!steps_.empty() && steps_.front().kind == Step::With) {
      queuekey(steps_.front().a);
      steps_.pop_front();
    }
    sinceadvance_ = 0;
    return;
  }
  if (++sinceadvance_ >= polllimit_) {
    throw ScriptError("headless script has not advanced for " + std::to_string(sinceadvance_) +
                      " polls: the program loops without taking the input it was given, or"
                      " without letting time pass before a look");
  }
}

bool HeadlessBackend::advance(bool wantkey) {
  for (;;) {
    if (steps_.empty()) {
      throw ScriptError(std::string("headless script ran out while the program waits for input (") +
                        (wantkey ? "a key" : "the mouse") + ", after " + std::to_string(polls_) +
                        " polls)");
    }
    // Taken off the queue before it runs, so a check that asks remaining() does not count itself.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    switch (step.kind) {
      case Step::Move:
        x_ = step.a;
        y_ = step.b;
        queuemouse(x_, y_, buttons_);
        return true;
      case Step::Buttons:
        buttons_ = step.a;
        queuemouse(x_, y_, buttons_);
        return true;
      case Step::Tap:
        x_ = step.a;
        y_ = step.b;
        // tap(10, 20, 1) queues three states at (10, 20): the buttons held so far, then 1, then 0.
        queuemouse(x_, y_, buttons_);
        queuemouse(x_, y_, step.c);
        buttons_ = 0;
        queuemouse(x_, y_, buttons_);
        return true;
      case Step::Key:
      case Step::With:
        queuekey(step.a);
        return true;
      case Step::Idle:
        idleleft_ = step.a;
        return true;
      case Step::Check:
        step.fn();
        // A script may end with a check: this poll succeeds, and the next one that needs input
        // throws.
        if (steps_.empty()) return true;
        break;
      case Step::Look:
        if (!lookdue()) {
          // Put back at the front to be asked again; the false result lets pump count the poll
          // towards its limit.
          steps_.push_front(std::move(step));
          return false;
        }
        lookatshown(step);
        if (steps_.empty()) return true;
        break;
      case Step::Close:
        quitprogram(0);
      // A mouse event with the notches keeps the step that follows from
      // being reached before the program has taken them.
      case Step::Wheel:
        queuewheel(step.a, step.b, static_cast<WheelModifier>(step.c));
        queuemouse(x_, y_, buttons_);
        return true;
      // So does a mouse event with a drop, as a window's drop brings one.
      case Step::Drop:
        dropped_ = std::move(step.path);
        hasdrop_ = true;
        queuemouse(x_, y_, buttons_);
        return true;
    }
  }
}

uint64_t HeadlessBackend::nowms() {
  return now_;
}

int HeadlessBackend::rest(int passes) {
  // Each pass uses two idle polls: with 7 left and 5 passes asked, 3 pass and 1 poll stays for
  // pump.
  int passed = std::min(passes, idleleft_ / 2);
  idleleft_ -= 2 * passed;
  now_ += PASS_MS * static_cast<uint64_t>(passed);
  if (passed < passes && idleleft_ == 0 && !steps_.empty() && steps_.front().kind == Step::Look) {
    passed += resttolook(passes - passed);
  }
  polls_ += 2 * static_cast<uint64_t>(passed);
  return passed;
}

// The user looks a frame's time after the look is reached, and a pass more,
// as a rest's length is whole passes.
bool HeadlessBackend::lookdue() {
  // The moment is fixed on the first call, or each later call would push it further away.
  if (!lookset_) {
    lookset_ = true;
    lookat_ = now_ + FRAME_MS + PASS_MS;
  }
  return now_ > lookat_;
}

// The user waits without input: the rest goes on until the look, and one
// that lasts beyond it shows the user what was presented before it.
int HeadlessBackend::resttolook(int passes) {
  // Called for its effect of setting lookat_; the result is not needed.
  lookdue();
  const uint64_t tolook = lookat_ > now_ ? lookat_ - now_ : 0;
  const uint64_t span = PASS_MS * static_cast<uint64_t>(passes);
  if (span <= tolook) {
    now_ += span;
    return passes;
  }
  // One pass more than fits, as lookdue wants the clock beyond the moment: a wait of exactly two
  // passes gives 3. This never exceeds `passes`, since the span is longer than the wait.
  const int passed = static_cast<int>((tolook + PASS_MS) / PASS_MS);
  now_ += PASS_MS * static_cast<uint64_t>(passed);
  const Step step = std::move(steps_.front());
  steps_.pop_front();
  lookatshown(step);
  return passed;
}

void HeadlessBackend::lookatshown(const Step& step) {
  lookset_ = false;
  --looks_;
  // A copy, so drawing done by `fn` leaves the kept frame as it was presented for the next look.
  const auto frame = std::make_unique<Screen>(*shown_);
  const DrawingTarget target(*frame);
  step.fn();
}

bool HeadlessBackend::takedrop(std::string& path) {
  // Each drop is handed out once; with none waiting, `path` is left untouched.
  if (!hasdrop_) return false;
  hasdrop_ = false;
  path = std::move(dropped_);
  return true;
}

bool HeadlessBackend::setclipboard(ClipboardPicture picture) {
  clipboard = std::move(picture);
  return true;
}

bool HeadlessBackend::getclipboard(std::vector<uint8_t>& file) {
  file = clipboard.png.empty() ? clipboard.bmp : clipboard.png;
  return !file.empty();
}

void HeadlessBackend::sleepms(int ms) {
  // A negative length would wrap to a huge unsigned one, so it leaves the clock alone.
  if (ms > 0) now_ += static_cast<uint64_t>(ms);
}

void HeadlessBackend::present(const uint32_t*) {
  ++presents_;
  // Keeps the colour indexes and not the composed colours, so the graphics operations can read the
  // frame.
  if (looks_ > 0) *shown_ = videomemory();
}
