#pragma once

#include <string>

// A name (of a picture, a file or a directory) as the program prints it on
// the terminal: every byte as it is, but the control characters (those
// below 32, DEL and the C1 controls U+0080-U+009F) and the backslash as C
// escapes (\n, \t, \r, \\, else \xNN for each byte), so a name always takes
// one line and cannot pose as another line or move the terminal.
std::string printable(const std::string& name);
