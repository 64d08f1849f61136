#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/backend.h"

// The X11 CLIPBOARD selection for pictures, spoken on the window's own
// display connection through a hidden window of its own, which SDL leaves
// alone: SDL answers every selection request to its windows itself. Offered
// targets are TARGETS, image/png and image/bmp; a picture larger than one
// request goes by the INCR protocol. Every wait for the other program has a
// time limit, and the window answers while it waits: `poll`, called over and
// over during a wait, handles the window's events, which bring the events of
// the hidden window back through handle(), and shows the latest frame.
// Without it a wait handles the connection's events itself.
class X11Clipboard {
 public:
  explicit X11Clipboard(Display* display, std::function<void()> poll = {});
  ~X11Clipboard();
  X11Clipboard(const X11Clipboard&) = delete;
  X11Clipboard& operator=(const X11Clipboard&) = delete;

  // Owns the clipboard with `picture`; false when the server does not give
  // the ownership.
  bool offer(ClipboardPicture picture);
  // Takes the file of the picture on the clipboard as image/png, or as
  // image/bmp when the owner refuses that; false when there is none, or the
  // owner refuses both or does not finish in time. Events of the display
  // that come meanwhile are handled as they come.
  bool take(std::vector<uint8_t>& file);
  // An event of the display connection, as SDL passes it on: requests for
  // the picture and the steps of its incremental transfers.
  void handle(const XEvent& event);
  // Whether events wait in the display library's queue, taken in with the
  // replies to requests (the clipboard's own among them): the connection
  // no longer shows them to a wait.
  bool eventsqueued() const;

 private:
  using Clock = std::chrono::steady_clock;
  // An incremental transfer to one requestor's property.
  struct Transfer {
    Window requestor;
    Atom property;
    Atom type;
    size_t sent;
    Clock::time_point last;
    bool done;  // the empty piece after the last went
  };
  void answer(const XSelectionRequestEvent& request);
  bool sendtarget(const XSelectionRequestEvent& request, Atom property);
  const std::vector<uint8_t>* offeredfile(Atom type) const;
  bool takeas(Atom type, std::vector<uint8_t>& file, bool& refused);
  bool ispicture(Atom type) const;
  void sendchunk(Transfer& transfer);
  void dropstale();
  void endtransfers(const std::function<bool(const Transfer&)>& ended);
  bool waitfor(int type, XEvent& event);
  bool awaited(const XEvent& event);
  void pollwhilewaiting();
  bool readproperty(std::vector<uint8_t>& to, Atom& type, bool append);

  Display* display_;
  Window window_;
  Atom clipboard_;
  Atom targets_;
  Atom pngtype_;
  Atom bmptype_;
  Atom incr_;
  Atom property_;
  size_t chunk_;
  std::function<void()> poll_;
  // The event a wait is for (SelectionNotify for the target asked, or
  // PropertyNotify of a new piece) and, once it came, that event.
  int awaitedtype_ = 0;
  Atom awaitedtarget_ = None;
  bool arrived_ = false;
  XEvent arrival_ = {};
  ClipboardPicture offered_;
  std::vector<Transfer> transfers_;
};
