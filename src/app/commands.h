#pragma once

#include <string>

struct LoopState;
struct MainScreen;

// The menu commands, each run by its item of the menu table (menus.cpp).

// FILE
void newpicture(MainScreen& s, LoopState& st);
void openpicture(MainScreen& s, LoopState& st);
// OPEN of the absolute path of a picture named before the program started:
// the file chooser starts in the picture's directory from then on.
void openpicturefile(MainScreen& s, const std::string& path);
void savetofile(MainScreen& s, LoopState& st);
void saveas(MainScreen& s, LoopState& st);
void exitprogram(MainScreen& s, LoopState& st);

// EDIT
void swapselection(MainScreen& s, LoopState& st);
void overlay(MainScreen& s, LoopState& st);
void stretchpicture(MainScreen& s, LoopState& st);
void shrinkpicture(MainScreen& s, LoopState& st);

// IMAGE
void clearpicture(MainScreen& s, LoopState& st);
void fliphorizontally(MainScreen& s, LoopState& st);
void flipvertically(MainScreen& s, LoopState& st);
void invertcolors(MainScreen& s, LoopState& st);

// HELP
void imageinfo(MainScreen& s, LoopState& st);
void about(MainScreen& s, LoopState& st);
