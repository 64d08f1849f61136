#pragma once

#include <memory>
#include <optional>

#include "platform/frame.h"

// A block of memory for getimage and putimage, released with its owner.
// Menus and boxes save the screen they cover in one; running out of memory
// for it is fatal: "ERROR:MEMORY" and exit status 1.
class SaveArea {
 public:
  explicit SaveArea(unsigned size);

  void* data() const { return bytes_.get(); }

 private:
  std::unique_ptr<unsigned char[]> bytes_;
};

// The screen under a menu or a box while it is shown: the rectangle's pixels
// (inclusive) are saved, and the rectangle shows the VGA colours over any
// picture area (FrameCover) until restore puts the pixels back.
class ScreenUnder {
 public:
  ScreenUnder(int left, int top, int right, int bottom);

  // Puts the saved pixels back where they were and ends the cover.
  void restore();

 private:
  int left_;
  int top_;
  SaveArea area_;
  std::optional<FrameCover> cover_;
};
