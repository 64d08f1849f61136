#pragma once

// The fixed texts of the main screen that no table of menus or tools holds:
// the status texts of the hovered controls, and the credits.

// Status texts while the pointer rests on a control, and when it leaves one.
extern const char* const TOOLBOX_STATUS;
extern const char* const COLORBOX_STATUS;
extern const char* const EXIT_STATUS;
extern const char* const LEFT_STATUS;

// The maker's name, shown over the top edge of the file-name box while the
// pointer rests there.
extern const char* const MAKER_LINE;

// The credit lines shown over that edge when a press that began elsewhere is
// released there: the first for the left button, the second for the right
// one, the third for both or the middle one.
extern const char* const CREDIT_LINES[3];

// The message of HELP, ABOUT.
extern const char* const ABOUT_LINE;
