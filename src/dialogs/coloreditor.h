#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// The box that edits the colour of palette index `index` (0xRRGGBB): a track
// for each of red, green and blue (0 to 255), a field for the colour as six
// hex digits and a swatch of the index. Each change is handed to `preview` at
// once, so that every pixel of the index shows it while the box is open. OK
// or Enter gives the colour; CANCEL or Esc hands `start` back to `preview`
// (when it was changed) and gives nothing. The screen under the box is put
// back, and the pointer's shape too.
std::optional<uint32_t> editcolor(int index, uint32_t start,
                                  const std::function<void(uint32_t)>& preview);

// Where the box and its parts are: for the callers' tests and pointers.
struct ColorEditorLayout {
  static constexpr int LEFT = 137;
  static constexpr int TOP = 143;
  static constexpr int WIDTH = 400;
  static constexpr int HEIGHT = 180;
  // The tracks' rows, red first, 24 pixels apart.
  static constexpr int TRACK_LEFT = LEFT + 60;
  static constexpr int TRACK_RIGHT = LEFT + 346;
  static constexpr int TRACK_TOP = TOP + 32;
  static constexpr int TRACK_ROWS = 24;
  static constexpr int TRACK_HEIGHT = 16;
  // The screen column of the thumb's first pixel for value v is
  // TRACK_LEFT + 10 + v, the thumb being 12 pixels wide.
  static constexpr int THUMB_WIDTH = 12;
  static constexpr int FIELD_LEFT = LEFT + 60;
  static constexpr int FIELD_RIGHT = LEFT + 126;
  static constexpr int FIELD_TOP = TOP + 104;
  static constexpr int NOTICE_TOP = TOP + 126;
  static constexpr int SWATCH_LEFT = LEFT + 300;
  static constexpr int SWATCH_TOP = TOP + 104;
  static constexpr int SWATCH_RIGHT = LEFT + 390;
  static constexpr int SWATCH_BOTTOM = TOP + 168;
  static constexpr int BUTTON_TOP = TOP + 148;
  static constexpr int OK_LEFT = LEFT + 60;
  static constexpr int CANCEL_LEFT = LEFT + 150;
  static constexpr int BUTTON_WIDTH = 80;
};
