#include <optional>

#include "app/mainloop.h"
#include "app/mainscreen_layout.h"
#include "app/palettesteps.h"
#include "dialogs/coloreditor.h"

// The box that edits a colour of the picture's palette, opened from the
// colour box or by its key.

namespace {

// The longest time between the presses of a double click on the program's
// clock.
constexpr unsigned long long DOUBLE_CLICK_MS = 400;
constexpr int KEY_EDIT_COLOR = 'e';
// The name of the step that a colour kept by OK makes.
const char* const COLOUR_STEP = "COLOUR";

// While the box is open every pixel of the index shows the colour at once:
// only the colours shown change, never a pixel. OK keeps the new colour as
// one step; CANCEL has shown the picture's own colours again.
void editpalettecolor(MainScreen& s, int index) {
  Palette colors = s.canvas.document.palette();
  const std::optional<uint32_t> kept = editcolor(index, colors[index], [&](uint32_t rgb) {
    Palette shown = colors;
    shown[index] = rgb;
    previewcolors(shown);
  });
  if (!kept.has_value()) return;
  colors[index] = *kept;
  recolorpicture(s, colors, COLOUR_STEP);
}

}  // namespace

void clickcell(MainScreen& s, LoopState& st, int x, int y) {
  const int cell = s.colorbox.iswithin(x, y) - 1;
  const LoopState::CellClick& last = st.cellclick;
  const bool second = last.press + 1 == st.press.number && last.cell == cell &&
                      last.buttons == st.mb && st.press.ms - last.ms <= DOUBLE_CLICK_MS;
  if (s.colorbox.iswithin(st.press.x, st.press.y) - 1 != cell) {
    st.cellclick = {};
  } else if (!second) {
    st.cellclick = {st.press.number, st.press.ms, cell, st.mb};
  } else {
    // A third click begins the next double click.
    st.cellclick = {};
    editpalettecolor(s, cell);
  }
}

void coloreditkey(MainScreen& s, const LoopState& st) {
  if (st.typed == KEY_EDIT_COLOR) editpalettecolor(s, s.colorbox.getcolor1());
}
