#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "sdl/keymap.h"
#include "sdl/letterbox.h"

class X11Clipboard;

// The program's window: the 640 x 480 screen shown whole, at an integer scale
// with crisp pixels where the window has room, letterboxed in a resizable
// window, with the system cursor
// hidden (the program draws its own pointer into the frame). Window events
// become mouse and key events on the input queues; closing the window ends
// the program as EXIT does.
class SdlBackend : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Whether the window is up; false when SDL could not open it, and then
  // error() tells why.
  bool isopen() const { return texture_ != nullptr; }
  const char* error() const;
  SDL_Window* window() const { return window_; }

  bool hasmouse() override;
  void pump(bool wantkey, bool idle) override;
  uint64_t nowms() override;
  void sleepms(int ms) override;
  void waitevents(int ms) override;
  void present(const uint32_t* rgb) override;
  bool takedrop(std::string& path) override;
  void settitle(const char* title) override;
  bool setclipboard(ClipboardPicture picture) override;
  bool getclipboard(std::vector<uint8_t>& file) override;

 private:
  static bool haswindowsystem();
  void open();
  bool makerenderer(Uint32 flags);
  bool waitforevents(int ms);
  void handlepending();
  void handle(const SDL_Event& event);
  void handlekeydown(const SDL_KeyboardEvent& event);
  void spinwheel(const SDL_MouseWheelEvent& event);
  void handledrop(const SDL_DropEvent& event);
  void handlewindow(const SDL_WindowEvent& event);
  void setbutton(Uint8 button, bool down, int x, int y);
  void movemouse(int x, int y);
  void togglefullscreen();
  bool haswindowmanager() const;
  Letterbox shown() const;
  void render();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int displayfd_ = -1;
  uint64_t lastpump_ = 0;
  bool pumpdue_ = true;
  bool started_ = false;
  bool presented_ = false;
  KeyTranslator keys_;
  int mousex_;
  int mousey_;
  int buttons_ = 0;
  // Whether the window lies over the whole display in place of a full
  // screen, and where it was before.
  bool coversdisplay_ = false;
  SDL_Rect windowed_ = {};
  // The first file of the drop under way, and the one the program has yet
  // to take.
  bool firstofdrop_ = true;
  bool hasdrop_ = false;
  std::string dropped_;
  // The clipboard, under X11 only.
  std::unique_ptr<X11Clipboard> clipboard_;
};
