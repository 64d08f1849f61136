#pragma once

// A one-line message in a modal box with an OK button; the screen under it is
// put back when it closes.
void showmessage(int left, int top, const char* msg);
