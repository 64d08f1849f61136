#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "app/menus.h"
#include "app/startup.h"
#include "app/tooltable.h"
#include "canvas/canvas.h"
#include "store/history.h"
#include "widgets/colorbox.h"
#include "widgets/hscrollbar.h"
#include "widgets/imagebutton.h"
#include "widgets/menu.h"
#include "widgets/statusbar.h"
#include "widgets/textbutton.h"
#include "widgets/toolbar.h"
#include "widgets/vscrollbar.h"

// The view of the picture: its rectangle, borders included.
constexpr int VIEW_LEFT = 52;
constexpr int VIEW_TOP = 23;
constexpr int VIEW_RIGHT = 622;
constexpr int VIEW_BOTTOM = 444;

// Every file chooser of the commands and keys opens here.
constexpr int CHOOSER_LEFT = 150;
constexpr int CHOOSER_TOP = 100;

// The file-name box of the top bar, from the top of the screen.
constexpr int NAMEBOX_LEFT = 242;
constexpr int NAMEBOX_RIGHT = 488;
constexpr int NAMEBOX_BOTTOM = 18;

// The tool buttons, at the placeholder rectangle that the tool bar replaces
// with their cells.
template <size_t... tool>
std::array<ImageButton, sizeof...(tool)> maketoolbuttons(std::index_sequence<tool...>) {
  return {ImageButton(ToolPictures[tool].get(), 24, 200, 46, 222)...};
}

template <size_t count>
std::array<ImageButton*, count> addresses(std::array<ImageButton, count>& buttons) {
  std::array<ImageButton*, count> pointers;
  for (size_t i = 0; i < count; ++i) pointers[i] = &buttons[i];
  return pointers;
}

// Every object of the main screen, declared in the order in which it is
// built, so that it is destroyed in the reverse order. The rectangles are the
// screen's layout.
struct MainScreen {
  TextButton File{"FILE", 1, 1, 60, 20};
  TextButton Edit{"EDIT", 61, 1, 120, 20};
  TextButton Image{"IMAGE", 121, 1, 180, 20};
  TextButton Help{"HELP", 181, 1, 240, 20};
  TextButton X{"X", 612, 0, 639, 19};

  // The tool buttons by tool number, each with its picture: the index is what
  // the tool bar reports.
  std::array<ImageButton, TOOL_COUNT> tools =
      maketoolbuttons(std::make_index_sequence<TOOL_COUNT>());
  std::array<ImageButton*, TOOL_COUNT> arr = addresses(tools);

  ToolBar toolbar{arr.data(), 2, 230, TOOL_COUNT, 2, 22, 22};
  ColorBox colorbox{4, 30, 0, 15};
  StatusBar statusbar{STATUSBAR_LEFT, STATUSBAR_TOP, STATUSBAR_RIGHT, STATUSBAR_BOTTOM};

  Menu fmenu{1, 22, MENUS[MENU_FILE].count, MENUS[MENU_FILE].texts, MENUS[MENU_FILE].letters};
  Menu emenu{61, 22, MENUS[MENU_EDIT].count, MENUS[MENU_EDIT].texts, MENUS[MENU_EDIT].letters};
  Menu imenu{121, 22, MENUS[MENU_IMAGE].count, MENUS[MENU_IMAGE].texts, MENUS[MENU_IMAGE].letters};
  Menu hmenu{181, 22, MENUS[MENU_HELP].count, MENUS[MENU_HELP].texts, MENUS[MENU_HELP].letters};

  Canvas canvas{VIEW_LEFT, VIEW_TOP, VIEW_RIGHT, VIEW_BOTTOM, 400, 400, drawprogress};
  // The steps of the picture that undo and redo go through.
  History history;

  // Made while the screen is first drawn; a picture loaded by OPEN replaces
  // the horizontal one for its width (and the vertical one too once the zoom
  // has been changed), and a change of zoom, or from then on of the
  // picture's size, replaces both.
  std::unique_ptr<HScrollBar> scrollh;
  std::unique_ptr<VScrollBar> scrollv;
};

// The scroll bars for the picture the canvas holds now, at its zoom.
std::unique_ptr<HScrollBar> makescrollh(const Canvas& canvas);
std::unique_ptr<VScrollBar> makescrollv(const Canvas& canvas);
// Once the zoom has been changed the bars run over the picture's width and
// height, so when a command or a resize has changed them from `w` x `h` the
// bars are made anew and the view is kept within the picture. Until then
// the bars stay as they are.
void followsize(MainScreen& s, uint32_t w, uint32_t h);
// The scroll bars of a picture put in place by OPEN, or by an undo or redo
// of NEW or OPEN: the horizontal one made for its width, the vertical one
// too once the zoom has been changed.
void barsfornewpicture(MainScreen& s);
// The view goes no further than to show the picture's end.
void keepinpicture(Canvas& c);
// Puts the bars' thumbs at the view's scroll position and shows the bars and
// the view.
void showscrolled(MainScreen& s);

// Draws the screen for the first time, ending with the pointer shown, the
// greeting in the status bar and "READY" waiting to replace it.
void drawmainscreen(MainScreen& s);

// The file-name box with the current name; a name too long for the box shows
// its end, where the file's own name is. The window's name follows it.
void drawnamebox(const MainScreen& s);

// Names the window after the picture and the zoom (windowtitle.cpp), and
// marks or unmarks the picture's changes not saved.
void showtitle(const MainScreen& s);
void setunsaved(MainScreen& s, bool unsaved);

// The zoom level as the user reads it: "8x", "1x", "1/4x" (viewzoom.cpp).
std::string levelname(const Canvas& canvas);
