#pragma once

// The names of the program's swap files, "Pixra" + two digits + ".swp", and
// of its undo history files, "Pixra" + two digits + ".und".

// Writes the name of swap file `number` (0-99) into `name`, which holds 12
// characters with the terminating zero.
void swapname(int number, char* name);
void historyname(int number, char* name);

// Whether the last component of `path` has the form of a swap file's or a
// history file's name, in any case (some file systems ignore it), whichever
// copy of the program made it.
bool isswapname(const char* path);
