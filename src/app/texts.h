#pragma once

// The fixed texts of the main screen that no table of menus or tools holds:
// the status texts, and the credits.

// Status texts while the pointer rests on a control, and when it leaves one.
// The text on leaving, "Ready", is not READY_STATUS: the two are different
// texts shown at different times.
extern const char* const TOOLBOX_STATUS;
extern const char* const COLORBOX_STATUS;
extern const char* const EXIT_STATUS;
extern const char* const LEFT_STATUS;

// The greeting, shown from start-up until the first pass of the main loop.
extern const char* const GREETING_STATUS;
// Waiting for the user, after start-up, a command or a tool's work.
extern const char* const READY_STATUS;
// While a tool works on the picture, and while OPEN reads a file.
extern const char* const PAUSED_STATUS;
extern const char* const LOADING_STATUS;

// What UNDO and REDO did: the word followed by the step's name, or that
// there was nothing to take back or do again.
extern const char* const UNDO_STATUS;
extern const char* const REDO_STATUS;
extern const char* const NOTHING_TO_UNDO_STATUS;
extern const char* const NOTHING_TO_REDO_STATUS;

// The notices of the clipboard commands.
extern const char* const NOTHING_SELECTED_STATUS;
extern const char* const COPIED_STATUS;
extern const char* const NO_CLIPBOARD_STATUS;
extern const char* const NO_CLIPBOARD_PICTURE_STATUS;
extern const char* const PASTED_STATUS;

// The picture of an earlier session, brought back at the start.
extern const char* const SESSION_RESTORED_STATUS;

// The notices of the grid's key.
extern const char* const GRID_ON_STATUS;
extern const char* const GRID_OFF_STATUS;

// The maker's name, shown over the top edge of the file-name box while the
// pointer rests there.
extern const char* const MAKER_LINE;

// The credit lines shown over that edge when a press that began elsewhere is
// released there: the first for the left button, the second for the right
// one, the third for both or the middle one.
extern const char* const CREDIT_LINES[3];

// The message of HELP, ABOUT.
extern const char* const ABOUT_LINE;

// The palette keys: the titles of their file choosers and of the box that
// asks how a loaded palette is taken, its lines and buttons, the name of the
// step, and the notices.
extern const char* const LOAD_PALETTE_TITLE;
extern const char* const SAVE_PALETTE_TITLE;
extern const char* const APPLY_KEEP_LINE;
extern const char* const APPLY_NEAREST_LINE;
extern const char* const KEEP_INDEXES_BUTTON;
extern const char* const NEAREST_COLOURS_BUTTON;
extern const char* const PALETTE_STEP;
extern const char* const PALETTE_LOADED_STATUS;
// With the number of the file's colours.
extern const char* const PALETTE_FIRST_STATUS;
extern const char* const PALETTE_FEWER_STATUS;
extern const char* const PALETTE_SAVED_STATUS;
extern const char* const BAD_PALETTE_STATUS;
extern const char* const BAD_PALETTE_BOX;
extern const char* const NO_PALETTE_STATUS;
extern const char* const NO_PALETTE_BOX;
