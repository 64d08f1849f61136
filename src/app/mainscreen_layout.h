#pragma once

#include <memory>
#include <string>

#include "app/menus.h"
#include "app/startup.h"
#include "app/tooltable.h"
#include "canvas/canvas.h"
#include "widgets/colorbox.h"
#include "widgets/hscrollbar.h"
#include "widgets/imagebutton.h"
#include "widgets/menu.h"
#include "widgets/statusbar.h"
#include "widgets/textbutton.h"
#include "widgets/toolbar.h"
#include "widgets/vscrollbar.h"

// Every object of the main screen, declared in the order in which it is
// built, so that it is destroyed in the reverse order. The rectangles are the
// screen's layout; the tool buttons start at a placeholder rectangle that the
// tool bar replaces with their cells.
struct MainScreen {
  TextButton File{"FILE", 1, 1, 60, 20};
  TextButton Edit{"EDIT", 61, 1, 120, 20};
  TextButton Image{"IMAGE", 121, 1, 180, 20};
  TextButton Help{"HELP", 181, 1, 240, 20};
  TextButton X{"X", 612, 0, 639, 19};

  ImageButton select{Select, 24, 200, 46, 222};
  ImageButton paste{Select2, 24, 200, 46, 222};
  ImageButton rub{Rub, 24, 200, 46, 222};
  ImageButton fill{Fill, 24, 200, 46, 222};
  ImageButton fill2{Fill2, 24, 200, 46, 222};
  ImageButton drop{Drop, 24, 200, 46, 222};
  ImageButton mag{Mag, 24, 200, 46, 222};
  ImageButton pencil{Pencil, 24, 200, 46, 222};
  ImageButton brush{Brush, 24, 200, 46, 222};
  ImageButton brush2{Brush2, 24, 200, 46, 222};
  ImageButton spray{Spray, 24, 200, 46, 222};
  ImageButton spray2{Spray2, 24, 200, 46, 222};
  ImageButton line{Line, 24, 200, 46, 222};
  ImageButton rect{Rect, 24, 200, 46, 222};
  ImageButton ellipse{Ellipse, 24, 200, 46, 222};
  ImageButton spiral{Spiral, 24, 200, 46, 222};
  // The tool buttons by tool number: the index is what the tool bar reports.
  ImageButton* arr[TOOL_COUNT] = {&select, &paste,  &fill,    &fill2, &brush, &brush2,
                                  &spray,  &spray2, &pencil,  &rub,   &drop,  &mag,
                                  &line,   &rect,   &ellipse, &spiral};

  ToolBar toolbar{arr, 2, 230, TOOL_COUNT, 2, 22, 22};
  ColorBox colorbox{4, 30, 0, 15};
  StatusBar statusbar{STATUSBAR_LEFT, STATUSBAR_TOP, STATUSBAR_RIGHT, STATUSBAR_BOTTOM};

  Menu fmenu{1, 22, 5, fmenul};
  Menu emenu{61, 22, 4, emenul};
  Menu imenu{121, 22, 4, imenul};
  Menu hmenu{181, 22, 2, hmenul};

  Canvas canvas{52, 23, 622, 444, 400, 400};

  // Made while the screen is first drawn; OPEN replaces the horizontal one
  // for the width of the picture it loads.
  std::unique_ptr<HScrollBar> scrollh;
  std::unique_ptr<VScrollBar> scrollv;

  // The current file name, shown in the file-name box.
  std::string filename;
};

// The horizontal scroll bar for the picture the canvas holds now.
std::unique_ptr<HScrollBar> makescrollh(const Canvas& canvas);

// Draws the screen for the first time, ending with the pointer shown, the
// greeting in the status bar and "READY" waiting to replace it.
void drawmainscreen(MainScreen& s);

// The file-name box with the current name; a name too long for the box shows
// its end, where the file's own name is.
void drawnamebox(const MainScreen& s);
