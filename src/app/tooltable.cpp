#include "app/tooltable.h"

#include "device/pointers.h"

const ToolInfo TOOLS[TOOL_COUNT] = {
    {"Copy(Left) Cut(Right)", PENCIL2, PENCIL2_X, PENCIL2_Y},
    {"Paste-Normal(Left),Inverse(Right)", PENCIL2, PENCIL2_X, PENCIL2_Y},
    {"Flood Fill", FILL, FILL_X, FILL_Y},
    {"Pattern Fill", FILL, FILL_X, FILL_Y},
    {"Paint Brush", PENCIL2, PENCIL2_X, PENCIL2_Y},
    {"Pattern Brush", PENCIL2, PENCIL2_X, PENCIL2_Y},
    {"Spray", PENCIL2, PENCIL2_X, PENCIL2_Y},
    {"Pattern Spray", PENCIL2, PENCIL2_X, PENCIL2_Y},
    {"Freehand Drawing", PENCIL, PENCIL_X, PENCIL_Y},
    {"Rubber", RUBBER, RUBBER_X, RUBBER_Y},
    {"Dropper - Select Color", DROPPER, DROPPER_X, DROPPER_Y},
    {"Insert Text", PENCIL2, PENCIL2_X, PENCIL2_Y},
    {"Line", PENCIL2, PENCIL2_X, PENCIL2_Y},
    {"Rectangle", PENCIL2, PENCIL2_X, PENCIL2_Y},
    {"Ellipse", PENCIL2, PENCIL2_X, PENCIL2_Y},
    {"Spirals", PENCIL2, PENCIL2_X, PENCIL2_Y},
};

const int HELP_ORDER[TOOL_COUNT] = {
    TOOL_SELECT,  TOOL_PASTE,     TOOL_RUBBER,  TOOL_PENCIL,       TOOL_FILL,  TOOL_PATTERNFILL,
    TOOL_DROPPER, TOOL_TEXT,      TOOL_BRUSH,   TOOL_PATTERNBRUSH, TOOL_SPRAY, TOOL_PATTERNSPRAY,
    TOOL_LINE,    TOOL_RECTANGLE, TOOL_ELLIPSE, TOOL_SPIRAL,
};
