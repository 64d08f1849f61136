#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture offered on the clipboard, as the files other programs ask for.
struct ClipboardPicture {
  std::vector<uint8_t> png;
  std::vector<uint8_t> bmp;
};

// What a window system (or the test script runner) provides to the platform
// layer. The program never sees it: it polls the mouse and keyboard through
// the DOS-style services, which pump the backend.
class Backend {
 public:
  virtual ~Backend() = default;

  // Whether a mouse is attached: initmouse reports it.
  virtual bool hasmouse() = 0;

  // Gathers pending window or script events into the input queues (input.h).
  // `wantkey` tells whether the caller is after a key (kbhit, getch) or the
  // mouse (mouse_status); `idle` is true when the caller found nothing new the
  // last time, so the backend may wait briefly (about 1 ms) for an event.
  virtual void pump(bool wantkey, bool idle) = 0;

  // Keeps the window answering during long drawing and delays: handles
  // pending window events without waiting. Unlike pump it is not a poll of
  // the program, so the test script runner does not advance on it.
  virtual void keepalive() { pump(false, false); }

  // Milliseconds on a monotonic clock (simulated by the headless backend).
  virtual uint64_t nowms() = 0;

  // Sleeps for `ms` milliseconds while staying alive.
  virtual void sleepms(int ms) = 0;

  // Waits until input arrives or `passes` passes of a waiting loop, each of
  // PASS_MS (pacing.h), have gone by; gives how many whole passes went by,
  // at most `passes`. restpasses calls it only with `passes` positive and
  // no input queued that ends the rest. The window answers meanwhile.
  virtual int rest(int passes);

  // Waits up to `ms` milliseconds for window events and handles those that
  // came, for rest; by default a plain sleep.
  virtual void waitevents(int ms) { sleepms(ms); }

  // Shows one composited frame: 640 x 480 pixels, 0xRRGGBB each.
  virtual void present(const uint32_t* rgb) = 0;

  // Takes the file dropped on the window since the last call (the first of
  // several dropped at once, the latest drop when more came meanwhile);
  // false when none was. The main loop alone takes it.
  virtual bool takedrop(std::string& path) {
    static_cast<void>(path);
    return false;
  }

  // The desktop's clipboard, its pictures as files' bytes. setclipboard
  // offers the picture to other programs as PNG and BMP, false when there
  // is no clipboard; getclipboard takes the file of the picture on the
  // clipboard, PNG where its owner offers it, else BMP; false when there is
  // none or its owner does not hand it over in good time.
  virtual bool setclipboard(ClipboardPicture picture) {
    static_cast<void>(picture);
    return false;
  }
  virtual bool getclipboard(std::vector<uint8_t>& file) {
    static_cast<void>(file);
    return false;
  }

  // Whether present looks at the frame's pixels; a backend that only counts
  // its frames is spared composing them.
  virtual bool showsframes() const { return true; }

  // Names the window, outside the screen it shows; by default there is no
  // window to name.
  virtual void settitle(const char*) {}
};

// The backend in use. Set once by the program's entry or by a test.
void setbackend(Backend* backend);
Backend& backend();
bool hasbackend();
