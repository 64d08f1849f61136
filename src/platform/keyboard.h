#pragma once

// The keyboard as DOS gives it: a test for a waiting key and a blocking read
// without echo. Extended keys arrive as 0 followed by their scan code.

// Key codes the program uses, as getch returns them.
constexpr int KEY_EXTENDED = 0;  // an extended key's scan code follows
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_CTRL_C = 3;   // copy to the clipboard
constexpr int KEY_CTRL_V = 22;  // take from the clipboard
constexpr int KEY_CTRL_Y = 25;  // redo
constexpr int KEY_CTRL_Z = 26;  // undo

// DOS scan codes the program uses, read after KEY_EXTENDED. Alt with a letter
// gives the scan code of that letter's key.
constexpr int KEY_ALT_E = 18;
constexpr int KEY_ALT_I = 23;
constexpr int KEY_ALT_F = 33;
constexpr int KEY_ALT_H = 35;
constexpr int KEY_F1 = 59;
constexpr int KEY_F2 = 60;
constexpr int KEY_F3 = 61;
constexpr int KEY_F4 = 62;
constexpr int KEY_HOME = 71;
constexpr int KEY_UP = 72;
constexpr int KEY_PAGEUP = 73;
constexpr int KEY_LEFT = 75;
constexpr int KEY_RIGHT = 77;
constexpr int KEY_END = 79;
constexpr int KEY_DOWN = 80;
constexpr int KEY_PAGEDOWN = 81;

int kbhit();
int getch();
