#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <vector>

// The X11 CLIPBOARD selection for pictures, spoken on the window's own
// display connection through a hidden window of its own, which SDL leaves
// alone: SDL answers every selection request to its windows itself. Offered
// targets are TARGETS and image/bmp; a picture larger than one request goes
// by the INCR protocol. Every wait for the other program has a time limit,
// so the window never freezes on a program that does not answer.
class X11Clipboard {
 public:
  explicit X11Clipboard(Display* display);
  ~X11Clipboard();
  X11Clipboard(const X11Clipboard&) = delete;
  X11Clipboard& operator=(const X11Clipboard&) = delete;

  // Owns the clipboard with the picture `bmp`; false when the server does
  // not give the ownership.
  bool offer(std::vector<uint8_t> bmp);
  // Takes the picture on the clipboard as image/bmp; false when there is
  // none, or the owner refuses it or does not finish in time.
  bool take(std::vector<uint8_t>& bmp);
  // An event of the display connection, as SDL passes it on: requests for
  // the picture and the steps of its incremental transfers.
  void handle(const XEvent& event);

 private:
  using Clock = std::chrono::steady_clock;
  // An incremental transfer to one requestor's property.
  struct Transfer {
    Window requestor;
    Atom property;
    size_t sent;
    Clock::time_point last;
  };
  void answer(const XSelectionRequestEvent& request);
  bool sendtarget(const XSelectionRequestEvent& request, Atom property);
  void sendchunk(Transfer& transfer);
  void dropstale();
  bool waitfor(int type, Atom property, XEvent& event);
  bool readproperty(std::vector<uint8_t>& to, Atom& type, bool append);

  Display* display_;
  Window window_;
  Atom clipboard_;
  Atom targets_;
  Atom bmptype_;
  Atom incr_;
  Atom property_;
  size_t chunk_;
  std::vector<uint8_t> offered_;
  std::vector<Transfer> transfers_;
};
