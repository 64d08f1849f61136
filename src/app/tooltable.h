#pragma once

#include <cstdint>

constexpr int TOOL_COUNT = 16;

// Tool numbers, the order of the tool bar.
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
};

// What the main screen knows of each tool: the tip that comes up while the
// pointer rests on its button, and the pointer shape over the picture while
// it is the current tool.
struct ToolInfo {
  const char* help;
  const uint16_t* shape;
  int hotx;
  int hoty;
};

// By tool number.
extern const ToolInfo TOOLS[TOOL_COUNT];

// The order in which the tool buttons are asked whether the pointer rests on
// them before a tip is shown.
extern const int HELP_ORDER[TOOL_COUNT];
