#include <optional>

#include "app/mainloop.h"
#include "app/mainscreen_layout.h"
#include "dialogs/coloreditor.h"
#include "platform/frame.h"

// The box that edits a colour of the picture's palette, opened from the
// colour box or by its key.

namespace {

// The longest time between the presses of a double click on the program's
// clock.
constexpr unsigned long long DOUBLE_CLICK_MS = 400;
constexpr int KEY_EDIT_COLOR = 'e';

// While the box is open every pixel of the index shows the colour at once:
// only the palette changes, never a pixel. OK keeps the new colour.
void editpalettecolor(MainScreen& s, int index) {
  const uint32_t start = picturepalette()[index];
  const auto preview = [](int i, uint32_t rgb) {
    Palette colors = picturepalette();
    colors[i] = rgb;
    setpicturepalette(colors);
  };
  const std::optional<uint32_t> kept =
      editcolor(index, start, [&](uint32_t rgb) { preview(index, rgb); });
  if (kept.has_value()) preview(index, *kept);
  (void)s;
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
