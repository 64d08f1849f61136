#pragma once

#include <cstdint>

struct MainScreen;

// Tool numbers, the order of the tool bar: two buttons a row, the even number
// on the left.
enum Tool {
  TOOL_SELECT,
  TOOL_PASTE,
  TOOL_FILL,
  TOOL_PATTERNFILL,
  TOOL_BRUSH,
  TOOL_PATTERNBRUSH,
  TOOL_SPRAY,
  TOOL_PATTERNSPRAY,
  TOOL_PENCIL,
  TOOL_RUBBER,
  TOOL_DROPPER,
  TOOL_TEXT,
  TOOL_LINE,
  TOOL_RECTANGLE,
  TOOL_ELLIPSE,
  TOOL_SPIRAL,
  TOOL_COUNT
};

// What a press on the picture does with a tool: (x, y) is the screen
// position, `mb` the buttons held and `col` the colour of those buttons.
using ToolPress = void (*)(MainScreen& s, int x, int y, int mb, int col);

// Everything the program knows of one tool.
struct ToolInfo {
  Tool tool;
  // Its name where the status bar says what undo and redo did.
  const char* name;
  // The picture of its button, a file of the resource directory.
  const char* picture;
  // The tip that comes up while the pointer rests on its button.
  const char* help;
  // The pointer shape over the picture while it is the current tool.
  const uint16_t* shape;
  int hotx;
  int hoty;
  ToolPress press;
};

// Every tool once, in the order their pictures are read at start-up.
extern const ToolInfo TOOL_TABLE[TOOL_COUNT];

// The row of tool number `tool` (0 to TOOL_COUNT - 1).
const ToolInfo& toolinfo(int tool);
