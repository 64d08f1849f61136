#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"

// A fresh temporary directory that is the current directory for the life of
// the object; removed with everything in it afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

// Writes the screen array as a 4-bit BMP of the sixteen colours.
void writescreenbmp(const std::string& path);

// Compares the screen with the committed reference tests/data/<name>.bmp.
// On a mismatch (or a missing reference) it writes the screen to
// <name>.actual.bmp beside the test program and reports the number of differing pixels and the
// first one.
::testing::AssertionResult screenmatches(const std::string& name);

// Moves the pointer of `backend` to (x, y) and holds `buttons` down, as the
// main loop sees a press before it hands it to a control or a tool: their
// first poll then finds the buttons still held there.
void holdat(HeadlessBackend& backend, int x, int y, int buttons);

// Names of the swap files ("Pixra*.swp") in the current directory.
std::vector<std::string> swapfiles();

// Whether the current directory's file system offers unnamed temporary
// files (O_TMPFILE), which a killed save cannot leave behind.
bool offersunnamedfiles();
