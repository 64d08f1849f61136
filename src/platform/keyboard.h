#pragma once

// The keyboard as DOS gives it: a test for a waiting key and a blocking read
// without echo. Extended keys arrive as 0 followed by their scan code.

// DOS scan codes the program uses.
constexpr int KEY_F1 = 59;
constexpr int KEY_F2 = 60;
constexpr int KEY_F3 = 61;
constexpr int KEY_F4 = 62;
constexpr int KEY_UP = 72;
constexpr int KEY_LEFT = 75;
constexpr int KEY_RIGHT = 77;
constexpr int KEY_DOWN = 80;

int kbhit();
int getch();
