#pragma once

struct MainScreen;

// Failures told to the user. The caller has hidden the pointer; the status
// bar's first field says what went wrong, then a box at (240, 200) waits for
// the user, and the pointer is shown again.
void report(MainScreen& s, const char* status, const char* box);

// A command or tool that needed a new store for `what` (the picture, the
// selection) and found no room for it in memory or on the disk.
void reportnoroom(MainScreen& s, const char* what);
