#pragma once

// A one-line tip near (x, y) that stays until the mouse moves or a button
// changes; the screen under it is put back.
void showhelp(int x, int y, const char* msg);
