/*
 * Defines the main screen's fixed wording in one place.
 */
#include "app/texts.h"

const char* const TOOLBOX_STATUS = "ToolBox : Select Required Drawing Tools.";
const char* const COLORBOX_STATUS = "ColorBox : Select Colors (1 Left Button)(2 Right Button)";
const char* const EXIT_STATUS = "Exit";
const char* const LEFT_STATUS = "Ready";

const char* const MAKER_LINE = "Brightloom Software Solutions";

// The order matters: creditline picks index 0 for button value 1, 1 for 2, and 2 for 3 or 4.
const char* const CREDIT_LINES[3] = {
    "Pixra 1.0 - 16 Colour Paint",
    "Made By Brightloom Software",
    "Thanks For Painting With Us!",
};

const char* const ABOUT_LINE = "Pixra 1.0 - Brightloom Software Solutions";
