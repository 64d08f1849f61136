#include "app/texts.h"

const char* const TOOLBOX_STATUS = "ToolBox : Select Required Drawing Tools.";
const char* const COLORBOX_STATUS = "ColorBox : Select Colors (1 Left Button)(2 Right Button)";
const char* const EXIT_STATUS = "Exit";
const char* const LEFT_STATUS = "Ready";

const char* const GREETING_STATUS = "POWER ON - POWERED BY BRIGHTLOOM";
const char* const READY_STATUS = "READY";
const char* const PAUSED_STATUS = "PAUSED";
const char* const LOADING_STATUS = "PAUSED. LOADING BITMAP FROM FILE.";

const char* const UNDO_STATUS = "UNDO";
const char* const REDO_STATUS = "REDO";
const char* const NOTHING_TO_UNDO_STATUS = "NOTHING TO UNDO";
const char* const NOTHING_TO_REDO_STATUS = "NOTHING TO REDO";

const char* const NOTHING_SELECTED_STATUS = "!!NOTHING SELECTED TO COPY!!";
const char* const COPIED_STATUS = "SELECTION COPIED TO THE CLIPBOARD";
const char* const NO_CLIPBOARD_STATUS = "!!NO CLIPBOARD!!";
const char* const NO_CLIPBOARD_PICTURE_STATUS = "!!NO PICTURE ON THE CLIPBOARD!!";
const char* const PASTED_STATUS = "CLIPBOARD TAKEN AS THE SELECTION";

const char* const SESSION_RESTORED_STATUS = "SESSION RESTORED";
const char* const GRID_ON_STATUS = "GRID ON - SHOWN FROM 8X";
const char* const GRID_OFF_STATUS = "GRID OFF";

const char* const MAKER_LINE = "Brightloom Software Solutions";

const char* const CREDIT_LINES[3] = {
    "Pixra 1.0 - 16 Colour Paint",
    "Made By Brightloom Software",
    "Thanks For Painting With Us!",
};

const char* const ABOUT_LINE = "Pixra 1.0 - Brightloom Software Solutions";
