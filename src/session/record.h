#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame.h"

// What a session is, as its record in the state directory says: the
// picture's name, size and colours, whether it changed since it was saved
// or opened, the directory its files were made in, and the files: the swap
// file of the picture, the history file, and every file of the run (the
// stores the history holds among them).
struct SessionRecord {
  std::string name;
  uint32_t width = 0;
  uint32_t height = 0;
  Palette palette = VGA_PALETTE;
  bool changed = false;
  std::string dir;
  std::string picture;
  std::string history;
  std::vector<std::string> files;

  bool operator==(const SessionRecord&) const = default;
};

// The record as the file holds it: lines of text, the name and the
// directory given by their length so that any bytes fit.
std::string formatrecord(const SessionRecord& record);

// Reads a record from the file's bytes. A record is outside input: false for
// anything that formatrecord does not write (a field missing, out of range,
// a file name that is not one of the program's, a size no store has).
bool parserecord(const std::string& text, SessionRecord& record);
