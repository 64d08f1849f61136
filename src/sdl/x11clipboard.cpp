#include "sdl/x11clipboard.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>

namespace {

// The longest wait for one answer of the other program, and the longest
// pause of an incremental transfer it started before the transfer is given
// up.
constexpr std::chrono::milliseconds ANSWER_TIME(2000);
// The largest picture taken: any 4-bit picture the store holds, as 24-bit
// pixels.
constexpr size_t MAX_TAKEN = size_t{1} << 33;
// The largest piece of one property change, well inside any server's
// request size.
constexpr size_t MAX_CHUNK = 256 * 1024;
// The longest sleep of a wait between two polls: a frame's time, so that the
// pointer the program draws follows the mouse.
constexpr int POLL_MS = 16;

int ignoreerror(Display*, XErrorEvent*) {
  return 0;
}

// Requests to another program's window fail when that window is gone, and
// Xlib's own handler would end the program: while it lives they fail
// silently. The requests are completed before the handler is put back.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display_(display) {
    XSync(display_, False);
    saved_ = XSetErrorHandler(ignoreerror);
  }
  ~ErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(saved_);
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

 private:
  Display* display_;
  int (*saved_)(Display*, XErrorEvent*) = nullptr;
};

}  // namespace

X11Clipboard::X11Clipboard(Display* display, std::function<void()> poll)
    : display_(display),
      window_(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)),
      clipboard_(XInternAtom(display, "CLIPBOARD", False)),
      targets_(XInternAtom(display, "TARGETS", False)),
      pngtype_(XInternAtom(display, "image/png", False)),
      bmptype_(XInternAtom(display, "image/bmp", False)),
      incr_(XInternAtom(display, "INCR", False)),
      property_(XInternAtom(display, "PIXRA_CLIPBOARD", False)) {
  XSelectInput(display_, window_, PropertyChangeMask);
  const long longest = std::max(XExtendedMaxRequestSize(display_), XMaxRequestSize(display_));
  chunk_ = std::min(MAX_CHUNK, static_cast<size_t>(longest) * 4 / 2);
  poll_ = poll ? std::move(poll) : [this] { pollwhilewaiting(); };
}

X11Clipboard::~X11Clipboard() {
  XDestroyWindow(display_, window_);
}

bool X11Clipboard::offer(ClipboardPicture picture) {
  offered_ = std::move(picture);
  endtransfers([](const Transfer&) { return true; });
  XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
  const bool owned = XGetSelectionOwner(display_, clipboard_) == window_;
  if (!owned) offered_ = {};
  return owned;
}

// The offered file of the target `type`: null for another target, and when
// nothing is offered.
const std::vector<uint8_t>* X11Clipboard::offeredfile(Atom type) const {
  const std::vector<uint8_t>* file =
      type == pngtype_ ? &offered_.png : (type == bmptype_ ? &offered_.bmp : nullptr);
  return file != nullptr && !file->empty() ? file : nullptr;
}

bool X11Clipboard::take(std::vector<uint8_t>& file) {
  const Window owner = XGetSelectionOwner(display_, clipboard_);
  if (owner == None) return false;
  for (const Atom type : {pngtype_, bmptype_}) {
    if (owner == window_) {
      const std::vector<uint8_t>* offered = offeredfile(type);
      if (offered != nullptr) {
        file = *offered;
        return true;
      }
    } else {
      bool refused = false;
      if (takeas(type, file, refused)) return true;
      // Only a refusal is worth asking again: an owner that failed in a
      // transfer would fail again.
      if (!refused) return false;
    }
  }
  return false;
}

// Asks the owner for the target `type`; false also when it refuses it,
// which `refused` tells. Some
// owners (xclip) answer every target with the one they hold: a picture of
// either type is taken, as the picture is read by its content.
bool X11Clipboard::takeas(Atom type, std::vector<uint8_t>& file, bool& refused) {
  XDeleteProperty(display_, window_, property_);
  XConvertSelection(display_, clipboard_, type, property_, window_, CurrentTime);
  awaitedtarget_ = type;
  XEvent event;
  if (!waitfor(SelectionNotify, event)) return false;
  refused = event.xselection.property == None;
  if (refused) return false;
  Atom got = None;
  file.clear();
  // Reading deletes the property, which starts an incremental transfer:
  // each new value is a piece, an empty one the end.
  if (!readproperty(file, got, false) || got == None) return false;
  if (got != incr_) return ispicture(got) && !file.empty();
  file.clear();
  for (;;) {
    if (!waitfor(PropertyNotify, event)) return false;
    const size_t before = file.size();
    if (!readproperty(file, got, true)) return false;
    // The notice of the INCR value itself may come first, when the
    // property is already gone.
    if (got != None && file.size() == before) return ispicture(got) && !file.empty();
  }
}

bool X11Clipboard::ispicture(Atom type) const {
  return type == pngtype_ || type == bmptype_;
}

// Waits for an event of `type` to the hidden window, polling the window
// meanwhile; the events come back through handle().
bool X11Clipboard::waitfor(int type, XEvent& event) {
  const Clock::time_point end = Clock::now() + ANSWER_TIME;
  awaitedtype_ = type;
  arrived_ = false;
  XFlush(display_);
  for (;;) {
    poll_();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (arrived_ || left.count() <= 0) break;
    if (!eventsqueued()) {
      pollfd connection = {ConnectionNumber(display_), POLLIN, 0};
      poll(&connection, 1, static_cast<int>(std::min<long>(left.count(), POLL_MS)));
    }
  }
  awaitedtype_ = 0;
  event = arrival_;
  return arrived_;
}

// Whether `event` is the one a wait is for: the answer to the request for
// the target asked (a late answer to an earlier request is not), or a new
// piece in the hidden window's property. It is kept for the wait.
bool X11Clipboard::awaited(const XEvent& event) {
  if (awaitedtype_ == 0 || event.type != awaitedtype_ || event.xany.window != window_) {
    return false;
  }
  const bool wanted =
      event.type == SelectionNotify
          ? event.xselection.selection == clipboard_ && event.xselection.target == awaitedtarget_
          : event.xproperty.atom == property_ && event.xproperty.state == PropertyNewValue;
  if (!wanted) return false;
  arrival_ = event;
  arrived_ = true;
  return true;
}

void X11Clipboard::pollwhilewaiting() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    handle(event);
  }
}

// Reads and deletes the hidden window's property, all of it: its length is
// asked first, as a server refuses a read of more than it can answer. The
// owner may give the property its next piece between the two reads (an
// earlier notice woke the reader while the property was still empty); the
// server then leaves it in place, and it is read again.
bool X11Clipboard::readproperty(std::vector<uint8_t>& to, Atom& type, bool append) {
  constexpr int TRIES = 4;
  for (int attempt = 0; attempt < TRIES; attempt++) {
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window_, property_, 0, 0, False, AnyPropertyType, &type,
                           &format, &items, &after, &data) != Success) {
      return false;
    }
    if (data != nullptr) XFree(data);
    if (to.size() + after > MAX_TAKEN) return false;
    data = nullptr;
    if (XGetWindowProperty(display_, window_, property_, 0, static_cast<long>((after + 3) / 4),
                           True, AnyPropertyType, &type, &format, &items, &after,
                           &data) != Success) {
      return false;
    }
    const bool whole = after == 0 && format == 8;
    if (whole && (append || type != incr_)) to.insert(to.end(), data, data + items);
    if (data != nullptr) XFree(data);
    if (whole || type == incr_ || type == None) return true;
    if (format != 8) return false;
  }
  return false;
}

bool X11Clipboard::eventsqueued() const {
  return XEventsQueued(display_, QueuedAlready) > 0;
}

void X11Clipboard::handle(const XEvent& event) {
  if (awaited(event)) return;
  dropstale();
  if (event.xany.window != window_ && event.type != PropertyNotify) return;
  if (event.type == SelectionRequest && event.xselectionrequest.owner == window_) {
    answer(event.xselectionrequest);
  } else if (event.type == SelectionClear && event.xselectionclear.window == window_ &&
             // A notice of an older loss may come after a new offer.
             XGetSelectionOwner(display_, clipboard_) != window_) {
    offered_ = {};
    endtransfers([](const Transfer&) { return true; });
  } else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete) {
    for (Transfer& t : transfers_) {
      if (t.requestor == event.xproperty.window && t.property == event.xproperty.atom) {
        sendchunk(t);
        break;
      }
    }
    endtransfers([](const Transfer& t) { return t.done; });
  }
}

void X11Clipboard::answer(const XSelectionRequestEvent& request) {
  // Clients of the oldest convention name no property: the target is used.
  const Atom property = request.property != None ? request.property : request.target;
  const ErrorTrap trap(display_);
  XEvent reply = {};
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = display_;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property =
      request.selection == clipboard_ && sendtarget(request, property) ? property : None;
  XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
}

bool X11Clipboard::sendtarget(const XSelectionRequestEvent& request, Atom property) {
  if (request.target == targets_) {
    const Atom offered[] = {targets_, pngtype_, bmptype_};
    XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(offered), 3);
    return true;
  }
  const std::vector<uint8_t>* file = offeredfile(request.target);
  if (file == nullptr) return false;
  if (file->size() <= chunk_) {
    XChangeProperty(display_, request.requestor, property, request.target, 8, PropModeReplace,
                    file->data(), static_cast<int>(file->size()));
    return true;
  }
  // A request into the property of a transfer under way ends that one: its
  // requestor gave it up. The requestor deletes the property for each next
  // piece.
  endtransfers([&](const Transfer& t) {
    return t.requestor == request.requestor && t.property == property;
  });
  XSelectInput(display_, request.requestor, PropertyChangeMask);
  const long size = static_cast<long>(file->size());
  XChangeProperty(display_, request.requestor, property, incr_, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&size), 1);
  transfers_.push_back({request.requestor, property, request.target, 0, Clock::now(), false});
  return true;
}

// The next piece, an empty one after the last; then the transfer is over.
void X11Clipboard::sendchunk(Transfer& transfer) {
  const ErrorTrap trap(display_);
  const std::vector<uint8_t>& file = transfer.type == pngtype_ ? offered_.png : offered_.bmp;
  const size_t length = std::min(chunk_, file.size() - transfer.sent);
  XChangeProperty(display_, transfer.requestor, transfer.property, transfer.type, 8,
                  PropModeReplace, file.data() + transfer.sent, static_cast<int>(length));
  transfer.sent += length;
  transfer.last = Clock::now();
  transfer.done = length == 0;
}

void X11Clipboard::dropstale() {
  const Clock::time_point now = Clock::now();
  endtransfers([&](const Transfer& t) { return now - t.last > ANSWER_TIME * 5; });
}

// Ends the transfers that `ended` picks. The notices of a requestor's window
// are asked for while a transfer to it goes on, and no longer after the
// last: a program may ask for several targets into properties of one window.
void X11Clipboard::endtransfers(const std::function<bool(const Transfer&)>& ended) {
  std::vector<Window> windows;
  for (const Transfer& t : transfers_) {
    if (ended(t)) windows.push_back(t.requestor);
  }
  if (windows.empty()) return;
  std::erase_if(transfers_, ended);
  const ErrorTrap trap(display_);
  for (const Window w : windows) {
    if (std::none_of(transfers_.begin(), transfers_.end(),
                     [w](const Transfer& t) { return t.requestor == w; })) {
      XSelectInput(display_, w, NoEventMask);
    }
  }
}
