#pragma once

struct MainScreen;

// The session of the main screen in the state directory: its record follows
// the picture (its store, name, colours, changes not saved, history), and a
// start without a picture named brings back the newest session kept.

// Writes the session's record when what it says has changed.
void recordthesession(const MainScreen& s);

// Brings back the newest kept session that no running copy holds: its
// picture with its name and colours, its history, the status bar saying so.
// False when there is none to bring back.
bool restoresession(MainScreen& s);
