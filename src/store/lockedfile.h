#pragma once

// Opens the file `name` of the current directory for reading and writing,
// made when missing, and takes an exclusive advisory lock on it; -1 when
// another program holds it or it cannot be opened. The file is not touched
// before the lock is ours, so a file in use elsewhere is never truncated.
int openlocked(const char* name);
