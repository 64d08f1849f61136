#include "sdl/sdl_backend.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/pacing.h"
#include "platform/shutdown.h"
#include "sdl/x11clipboard.h"

namespace {

constexpr int FRAME_PITCH = SCREEN_WIDTH * static_cast<int>(sizeof(uint32_t));
// Events taken from SDL's queue at a time.
constexpr int EVENT_BATCH = 32;
// The longest time between two visits to the window system while idle.
constexpr uint64_t PUMP_INTERVAL_MS = 16;

// The renderers in the order they are tried: first the software renderer on
// the plain window, which needs no OpenGL context (whose driver costs most of
// the start and may even crash where the address space is limited), then
// whichever SDL offers, which may make the window an OpenGL one.
constexpr Uint32 RENDERERS[] = {SDL_RENDERER_SOFTWARE, 0};

// The X11 display connection of the window, or null under any other window
// system.
Display* x11display(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

// The largest whole multiple of the screen that fits the desktop's usable
// area, at least 1.
int initialscale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::max(1, std::min(usable.w / SCREEN_WIDTH, usable.h / SCREEN_HEIGHT));
}

// The mouse button bits of the program: 1 left, 2 right, 4 middle.
int buttonbit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

// Points the standard error at /dev/null while it lives. The video drivers
// that SDL tries in turn write their own complaints there when they find no
// display of theirs; the program tells in its own words why no window opened.
class QuietErrors {
 public:
  QuietErrors() {
    std::fflush(stderr);
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietErrors() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

SdlBackend::SdlBackend() : mousex_(SCREEN_WIDTH / 2), mousey_(SCREEN_HEIGHT / 2) {
  // A paint program leaves the screen saver to the desktop.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The program handles the signals itself: each ends it by that signal once
  // its swap files are gone, rather than as a close of the window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // The window's own surface is drawn by the software renderer directly,
  // not through a texture of an OpenGL renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  {
    const QuietErrors quiet;
    started_ = SDL_Init(SDL_INIT_VIDEO) == 0;
  }
  if (started_ && haswindowsystem()) open();
}

// Without a display SDL falls back to a video driver without a screen, where
// the program would wait unseen for a key. Such a driver is used only when
// it was asked for by name (as the tests do).
bool SdlBackend::haswindowsystem() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool windowless = driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 ||
                                                SDL_strcmp(driver, "dummy") == 0);
  if (windowless && SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
    SDL_SetError("no display was found to open the window on");
    return false;
  }
  return true;
}

SdlBackend::~SdlBackend() {
  clipboard_.reset();
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (started_) SDL_Quit();
}

// Creates the window, its renderer and the frame texture; what was created
// before a failure is released by the destructor. On a HiDPI display the
// window asks for the display's own pixels rather than a blurred enlargement:
// its size stays in desktop units, and the renderer's output size, in pixels,
// is what the whole-number scale is chosen for.
void SdlBackend::open() {
  const int scale = initialscale();
  window_ = SDL_CreateWindow("Pixra", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) return;
  SDL_SetWindowMinimumSize(window_, SCREEN_WIDTH, SCREEN_HEIGHT);
  for (const Uint32 flags : RENDERERS) {
    if (makerenderer(flags)) break;
  }
  if (texture_ == nullptr) return;
  if (Display* display = x11display(window_)) {
    displayfd_ = ConnectionNumber(display);
    // While the clipboard waits for another program, the window answers as
    // at any poll of the program.
    clipboard_ = std::make_unique<X11Clipboard>(display, [] { pollinput(false); });
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
}

// A renderer of the kind `flags` asks for, with the frame texture; false,
// with nothing kept, when either cannot be made.
bool SdlBackend::makerenderer(Uint32 flags) {
  renderer_ = SDL_CreateRenderer(window_, -1, flags);
  if (renderer_ == nullptr) return false;
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               SCREEN_WIDTH, SCREEN_HEIGHT);
  if (texture_ != nullptr) return true;
  SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  return false;
}

const char* SdlBackend::error() const {
  return SDL_GetError();
}

bool SdlBackend::hasmouse() {
  return true;
}

// Keys and mouse arrive in one stream of window events, so a poll for either
// gathers everything that is waiting.
void SdlBackend::pump(bool, bool idle) {
  if (!idle || waitforevents(1)) handlepending();
}

uint64_t SdlBackend::nowms() {
  return SDL_GetTicks64();
}

// Sleeps by waiting for window events, handling each one that arrives, so
// the window answers throughout.
void SdlBackend::sleepms(int ms) {
  const uint64_t end = nowms() + static_cast<uint64_t>(std::max(ms, 0));
  for (uint64_t now = nowms(); now < end; now = nowms()) {
    if (waitforevents(static_cast<int>(end - now))) handlepending();
  }
}

void SdlBackend::waitevents(int ms) {
  if (waitforevents(ms)) handlepending();
}

// Waits up to `ms` milliseconds for an event; tells whether events may be
// waiting to be handled. The program polls about a thousand times a second
// while idle, so on X11 the wait watches the display connection itself and
// the visit to the window system is left out while nothing arrives. Events
// that the display library took in on the program's own requests are not seen
// on the connection: drawing the window and a change of full screen make the
// next poll visit the window system, and so does the passing of a short
// interval; so do such events waiting in the display library's queue, which
// the clipboard's requests take in too.
bool SdlBackend::waitforevents(int ms) {
  if (pumpdue_ || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
  if (clipboard_ != nullptr && clipboard_->eventsqueued()) return true;
  if (displayfd_ < 0) {
    // SDL's wait is always given an event to fill: waiting without one
    // leaves SDL's end-of-poll markers behind in its queue, which grows with
    // every idle poll until it is full and even a close of the window is lost.
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, ms) == 0) return false;
    handle(event);
    return true;
  }
  pollfd display = {displayfd_, POLLIN, 0};
  return poll(&display, 1, ms) != 0 || nowms() - lastpump_ >= PUMP_INTERVAL_MS;
}

void SdlBackend::handlepending() {
  SDL_PumpEvents();
  lastpump_ = nowms();
  pumpdue_ = false;
  SDL_Event events[EVENT_BATCH];
  for (;;) {
    const int count =
        SDL_PeepEvents(events, EVENT_BATCH, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < count; ++i) handle(events[i]);
    if (count < EVENT_BATCH) return;
  }
}

void SdlBackend::present(const uint32_t* rgb) {
  SDL_UpdateTexture(texture_, nullptr, rgb, FRAME_PITCH);
  presented_ = true;
  render();
}

void SdlBackend::settitle(const char* title) {
  if (window_ != nullptr) SDL_SetWindowTitle(window_, title);
}

// The letterbox is worked out from the drawing area as it is at each frame,
// in its own pixels, so the screen is shown whole whatever size the window
// was given; a whole-number scale samples the nearest pixel, so every screen
// pixel is a sharp square, and a screen scaled down is smoothed.
void SdlBackend::render() {
  const Letterbox box = shown();
  SDL_SetTextureScaleMode(texture_, box.crisp ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  const SDL_Rect to = {box.x, box.y, box.w, box.h};
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &to);
  SDL_RenderPresent(renderer_);
  pumpdue_ = true;
}

void SdlBackend::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quitprogram(0);
    case SDL_KEYDOWN:
      handlekeydown(event.key);
      break;
    case SDL_KEYUP:
      if (event.key.keysym.sym == SDLK_SPACE) setspaceheld(false);
      keys_.keyup();
      break;
    case SDL_TEXTINPUT:
      keys_.text(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      movemouse(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      setbutton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN, event.button.x,
                event.button.y);
      break;
    case SDL_MOUSEWHEEL:
      spinwheel(event.wheel);
      break;
    case SDL_WINDOWEVENT:
      handlewindow(event.window);
      break;
    case SDL_SYSWMEVENT:
      if (clipboard_ != nullptr && event.syswm.msg->subsystem == SDL_SYSWM_X11) {
        clipboard_->handle(event.syswm.msg->msg.x11.event);
      }
      break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE:
      handledrop(event.drop);
      break;
    default:
      break;
  }
}

void SdlBackend::handlekeydown(const SDL_KeyboardEvent& event) {
  if (event.keysym.sym == SDLK_SPACE) setspaceheld(true);
  if (event.keysym.sym == SDLK_F11) {
    if (event.repeat == 0) togglefullscreen();
    return;
  }
  keys_.keydown(event.keysym);
}

void SdlBackend::handlewindow(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (presented_) render();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A button or the space bar released while another window has the
      // focus is never reported; let go of all of them rather than leave one
      // held.
      setspaceheld(false);
      if (buttons_ != 0) {
        buttons_ = 0;
        queuemouse(mousex_, mousey_, buttons_);
      }
      break;
    default:
      break;
  }
}

// Event positions come in desktop units, which a HiDPI display counts in
// more than one of its pixels; points on the bars clamp to the screen's edge.
void SdlBackend::movemouse(int x, int y) {
  int unitsw = 0;
  int unitsh = 0;
  int pixelsw = 0;
  int pixelsh = 0;
  SDL_GetWindowSize(window_, &unitsw, &unitsh);
  SDL_GetRendererOutputSize(renderer_, &pixelsw, &pixelsh);
  const int px = unitsw > 0 ? static_cast<int>(static_cast<long long>(x) * pixelsw / unitsw) : x;
  const int py = unitsh > 0 ? static_cast<int>(static_cast<long long>(y) * pixelsh / unitsh) : y;
  toscreenpixel(shown(), px, py, mousex_, mousey_);
  queuemouse(mousex_, mousey_, buttons_);
}

Letterbox SdlBackend::shown() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return letterbox(w, h);
}

void SdlBackend::setbutton(Uint8 button, bool down, int x, int y) {
  const int bit = buttonbit(button);
  if (bit == 0) return;
  buttons_ = down ? (buttons_ | bit) : (buttons_ & ~bit);
  movemouse(x, y);
}

// Notches count away from the user and to the right, whichever way the
// system turns the wheel's sense; Ctrl comes before Shift.
void SdlBackend::spinwheel(const SDL_MouseWheelEvent& event) {
  const int sense = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
  const SDL_Keymod mods = SDL_GetModState();
  const WheelModifier modifier = (mods & KMOD_CTRL) != 0    ? WHEEL_CTRL
                                 : (mods & KMOD_SHIFT) != 0 ? WHEEL_SHIFT
                                                            : WHEEL_PLAIN;
  queuewheel(event.y * sense, event.x * sense, modifier);
}

// Of the files dropped at once the first is kept; a mouse event with it ends
// a rest of the program, which takes it in its next pass.
void SdlBackend::handledrop(const SDL_DropEvent& event) {
  if (event.type == SDL_DROPBEGIN || event.type == SDL_DROPCOMPLETE) firstofdrop_ = true;
  if (event.type == SDL_DROPFILE && firstofdrop_ && event.file != nullptr) {
    firstofdrop_ = false;
    dropped_ = event.file;
    hasdrop_ = true;
    queuemouse(mousex_, mousey_, buttons_);
  }
  SDL_free(event.file);
}

bool SdlBackend::takedrop(std::string& path) {
  if (!hasdrop_) return false;
  hasdrop_ = false;
  path = std::move(dropped_);
  return true;
}

bool SdlBackend::setclipboard(ClipboardPicture picture) {
  return clipboard_ != nullptr && clipboard_->offer(std::move(picture));
}

bool SdlBackend::getclipboard(std::vector<uint8_t>& file) {
  return clipboard_ != nullptr && clipboard_->take(file);
}

// Full screen is the window manager's to give. Without one, the window
// itself is laid over the whole display and put back afterwards: SDL would
// take the window for the display's size while the X server keeps its old
// one, and draw a frame the window cannot show.
void SdlBackend::togglefullscreen() {
  if (haswindowmanager()) {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else if (coversdisplay_) {
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    coversdisplay_ = false;
  } else {
    SDL_Rect display;
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) != 0)
      return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    coversdisplay_ = true;
  }
  pumpdue_ = true;
}

// A window manager that follows the freedesktop rules names its check window
// on the root window; elsewhere than on X11 there is always one.
bool SdlBackend::haswindowmanager() const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                     XA_WINDOW, &type, &format, &count, &after, &data);
  const bool found = got == Success && data != nullptr && count == 1;
  if (data != nullptr) XFree(data);
  return found;
}
