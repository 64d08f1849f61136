/*
 * Holds the wording of the main screen's messages in one place, as constant pointers to string
 * literals that live for the whole run. The header has to be included here: a const at namespace
 * scope is private to its file unless an extern declaration comes before it, and the other files
 * would then fail to link. Two of the palette notices are formats that need a number filled in
 * before they are shown.
 */
#include "app/texts.h"

const char* const TOOLBOX_STATUS = "ToolBox : Select Required Drawing Tools.";
// The 1 and 2 match the button states in pickcolor, where 1 sets the first colour and 2 the
// second.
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

// creditline picks by button state: 1 takes entry 0, 2 takes entry 1, and 3 and 4 share entry 2.
const char* const CREDIT_LINES[3] = {
    "Pixra 1.0 - 16 Colour Paint",
    "Made By Brightloom Software",
    "Thanks For Painting With Us!",
};

const char* const ABOUT_LINE = "Pixra 1.0 - Brightloom Software Solutions";

const char* const LOAD_PALETTE_TITLE = "LOAD PALETTE";
const char* const SAVE_PALETTE_TITLE = "SAVE PALETTE";
const char* const APPLY_KEEP_LINE = "KEEP INDEXES: THE PICTURE TAKES THE NEW COLOURS";
const char* const APPLY_NEAREST_LINE = "NEAREST COLOURS: THE PICTURE LOOKS THE SAME";
const char* const KEEP_INDEXES_BUTTON = "KEEP INDEXES";
const char* const NEAREST_COLOURS_BUTTON = "NEAREST COLOURS";
const char* const PALETTE_STEP = "PALETTE";
const char* const PALETTE_LOADED_STATUS = "PALETTE LOADED";
// Takes one int through printf-style formatting: a file of 256 colours reads "THE FIRST 16 OF 256
// COLOURS".
const char* const PALETTE_FIRST_STATUS = "PALETTE LOADED - THE FIRST 16 OF %d COLOURS";
const char* const PALETTE_FEWER_STATUS = "PALETTE LOADED - %d COLOURS, THE OTHERS KEPT";
const char* const PALETTE_SAVED_STATUS = "PALETTE SAVED";
const char* const BAD_PALETTE_STATUS = "!!ERROR - NOT A PALETTE FILE OF A KNOWN FORMAT!!";
const char* const BAD_PALETTE_BOX = "!!BAD PALETTE FILE!!";
const char* const NO_PALETTE_STATUS = "!!ERROR - THE PICTURE HAS NO PALETTE!!";
const char* const NO_PALETTE_BOX = "!!NO PALETTE IN THE PICTURE!!";
