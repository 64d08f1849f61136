#include <memory>
#include <vector>

#include "app/mainloop.h"
#include "app/mainscreen_layout.h"
#include "app/reports.h"
#include "app/texts.h"
#include "bmp/bmp_memory.h"
#include "platform/backend.h"
#include "platform/keyboard.h"
#include "store/buffer.h"

// The desktop's clipboard: Ctrl+C offers the selection to other programs,
// Ctrl+V takes the picture they offer as the selection, ready for the paste
// and pattern tools.

namespace {

void copyselection(MainScreen& s) {
  const Buffer* selection = s.canvas.selection;
  if (selection == nullptr) {
    s.statusbar.settext(NOTHING_SELECTED_STATUS, 0);
    return;
  }
  std::vector<uint8_t> bmp = encodebmpbytes(*selection);
  if (bmp.empty()) {
    reportnoroom(s, "CLIPBOARD");
    return;
  }
  const bool offered = backend().setclipboard(std::move(bmp));
  s.statusbar.settext(offered ? COPIED_STATUS : NO_CLIPBOARD_STATUS, 0);
}

// The picture taken is the selection as a copy with the select tool makes
// one: a change the undo history keeps, no step of its own.
void takeclipboard(MainScreen& s) {
  std::vector<uint8_t> bmp;
  if (!backend().getclipboard(bmp)) {
    s.statusbar.settext(NO_CLIPBOARD_PICTURE_STATUS, 0);
    return;
  }
  std::unique_ptr<Buffer> taken(decodebmpbytes(bmp));
  if (taken == nullptr) {
    s.statusbar.settext(NO_CLIPBOARD_PICTURE_STATUS, 0);
    return;
  }
  beginstep(s, "PASTE");
  delete s.canvas.selection;
  s.canvas.selection = taken.release();
  closestep(s);
  s.statusbar.settext(PASTED_STATUS, 0);
}

}  // namespace

// The characters, not the extended keys of the same codes.
void clipboardkeys(MainScreen& s, const LoopState& st) {
  if (st.typed == KEY_CTRL_C) copyselection(s);
  if (st.typed == KEY_CTRL_V) takeclipboard(s);
}
