#pragma once

#include <cstdint>
#include <functional>

#include "device/pointers.h"
#include "platform/input.h"

struct MainScreen;

// Hover states of the main screen: which control the pointer rests on and
// wears its highlight. The four menu titles use the numbers of their table.
constexpr int CHECK_NONE = 0;
constexpr int CHECK_TOOLS = 500;  // plus the 1-based tool button number
constexpr int CHECK_COLORBOX = 6;
constexpr int CHECK_EXIT = 7;
constexpr int CHECK_NAMEEDGE = 8;

// The state the main loop carries from one pass to the next.
struct LoopState {
  // 1 while the program runs; the pass that clears it is the last.
  int con = 1;
  // The key or command code: a menu to open, a command to run, or the code
  // of a key without a meaning, cleared at the end of the pass.
  int ch = 0;
  // The character typed in this pass; 0 for none and for an extended key.
  int typed = 0;
  // Pointer position and buttons of this pass, and the position of the last.
  int mx = 0;
  int my = 0;
  int mb = 0;
  int prevmx = 0;
  int prevmy = 0;
  // Whether the buttons of the last poll have been handed on (to a tool, to
  // what a press outside the picture does, to the resize handle): a pass that
  // reads a key before the next poll sees them up, so a press is acted on
  // once however many keys are typed meanwhile.
  bool handed = false;
  // The press handed on last: its number, when it was seen on the
  // program's clock, and where.
  struct Press {
    uint64_t number = 0;
    unsigned long long ms = 0;
    int x = 0;
    int y = 0;
  } press;
  // The last click pressed and released on one cell of the colour box, for
  // a double click: its press, the cell and the buttons.
  struct CellClick {
    uint64_t press = 0;
    unsigned long long ms = 0;
    int cell = -1;
    int buttons = 0;
  } cellclick;
  // Passes in a row without movement, for the tool tips.
  int hlptimer = 0;
  // Passes since the resting pointer last changed frame.
  uint32_t counter = 0;
  int checkbutton = CHECK_NONE;
  // The status text the highlight put in the status bar.
  const char* hoverstatus = nullptr;
  // The shape given to the mouse driver, and the one for over the picture,
  // which follows the current tool.
  const uint16_t* MousePtr = POINT1;
  int MouseX = POINT1_X;
  int MouseY = POINT1_Y;
  const uint16_t* CanvasPtr = PENCIL2;
  int CanvasX = PENCIL2_X;
  int CanvasY = PENCIL2_Y;
};

// Runs passes of the main loop until a pass clears `con`.
void runmainloop(MainScreen& s);

// The steps of a pass that live in their own files.

// Highlights the control under a pointer that rests with no button held,
// and takes the highlight away once the pointer has left it (hover.cpp).
void hoverhighlight(MainScreen& s, LoopState& st);
void leavehighlight(MainScreen& s, LoopState& st);

// The top row of the file-name box, where the maker's name and the credits
// come up, and a line drawn over the box there (hover.cpp).
bool onnameedge(int x, int y);
void drawnameedge(const char* line);

// A press outside the picture, acted on where the button is released, or at
// once on a scroll bar (presses.cpp).
void pressoutside(MainScreen& s, LoopState& st);

// A press inside the picture, handed to the current tool; the pointer shape
// for a newly chosen tool; the scrolling by either bar; the pointer position
// read-out; the picture's resize handle (tooldispatch.cpp).
void pressinside(MainScreen& s, LoopState& st);
// The screen colour at (x, y) becomes colour 1 for the left button and colour
// 2 for the right one, read with the pointer hidden; the colour box shows it.
// The swatches and the dropper both pick this way.
void pickcolor(MainScreen& s, int x, int y, int mb);
void choosetool(LoopState& st, int tool);
void scrollpicture(MainScreen& s, bool horizontal);
void showposition(MainScreen& s, const LoopState& st);
void checkhandle(MainScreen& s, LoopState& st);

// Whether a press pans the picture instead of going to the tool: once the
// zoom has been changed, the middle button, or the left one with the space
// bar held; the panning itself, until the buttons are up (pan.cpp).
bool pans(const MainScreen& s, const LoopState& st);
void pan(MainScreen& s, LoopState& st);

// The zoom keys ("+" or "=" in, "-" out, "0" the whole picture, "1" 1x) and
// the grid key "g" typed in this pass, and the wheel's notches `n` of this pass: scrolling, with
// Shift sideways, and with Ctrl zooming (viewzoom.cpp).
void zoomkeys(MainScreen& s, const LoopState& st);
void wheelnotches(MainScreen& s, const LoopState& st, const WheelNotches& n);

// The menu command of code `st.ch`, if it is one, kept by the undo history
// as its item says (commands.cpp).
void runcommand(MainScreen& s, LoopState& st);
// A file dropped on the window since the last pass, opened as OPEN opens a
// chosen one, with its messages (commands.cpp).
void opendropped(MainScreen& s);

// A step of the undo history around a tool's use or a resize; undo and redo
// by their keys typed in this pass, which show the picture as it is then
// (undo.cpp).
// A step is named after the current tool, or by `name`.
void beginstep(MainScreen& s);
void beginstep(MainScreen& s, const char* name);
void endstep(MainScreen& s);
// The two halves of endstep: the step kept, and the history's notice, if it
// has one, shown in the status bar.
void closestep(MainScreen& s);
void tellnotice(MainScreen& s);
// A tool's use that is no drag, kept as a step (a drag keeps its own,
// Canvas::follow).
void keepstep(MainScreen& s, const std::function<void()>& use);
void undokeys(MainScreen& s, const LoopState& st);

// The palette keys typed in this pass: "p" loads a palette file, or the
// palette of a picture file, for the picture to keep its indexes or its
// look; "P" saves the picture's palette (palettekeys.cpp).
void palettekeys(MainScreen& s, const LoopState& st);

// A click on a cell of the colour box, after it picked the colour: the
// second click of a double click on one cell opens the box that edits the
// cell's colour. The key "e" typed in this pass opens it for colour 1
// (coloredit.cpp).
void clickcell(MainScreen& s, LoopState& st, int x, int y);
void coloreditkey(MainScreen& s, const LoopState& st);

// The clipboard keys typed in this pass: Ctrl+C copies the selection to the
// desktop's clipboard, Ctrl+V takes its picture as the selection
// (clipboard.cpp).
void clipboardkeys(MainScreen& s, const LoopState& st);
