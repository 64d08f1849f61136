#pragma once

// A one-line tip near (x, y) that stays until the mouse moves or a button
// changes; the screen under it is put back. A press or release that ends it
// is left for the caller's next poll.
void showhelp(int x, int y, const char* msg);
