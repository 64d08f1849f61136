#include <utility>
#include <vector>

#include "app/mainloop.h"
#include "app/mainscreen_layout.h"
#include "app/reports.h"
#include "app/texts.h"
#include "bmp/bmp_codec.h"
#include "files/picturefiles.h"
#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "png/png_codec.h"
#include "store/buffer.h"

// The desktop's clipboard: Ctrl+C offers the selection to other programs in
// the picture's colours, Ctrl+V takes the picture they offer as the
// selection, ready for the paste and pattern tools, in the nearest of the
// picture's colours (a picture of the same colours keeps its values).

namespace {

void copyselection(MainScreen& s) {
  const Buffer* selection = s.canvas.selection.get();
  if (selection == nullptr) {
    s.statusbar.settext(NOTHING_SELECTED_STATUS, 0);
    return;
  }
  ClipboardPicture picture;
  const std::pair<const Format*, std::vector<uint8_t>*> files[] = {{&PNG_FORMAT, &picture.png},
                                                                   {&BMP_FORMAT, &picture.bmp}};
  for (const auto& [format, file] : files) {
    *file = encodepicture(*format, selection->data(), selection->width, selection->height,
                          s.canvas.document.palette());
    if (file->empty()) {
      reportnoroom(s, "CLIPBOARD");
      return;
    }
  }
  const bool offered = backend().setclipboard(std::move(picture));
  s.statusbar.settext(offered ? COPIED_STATUS : NO_CLIPBOARD_STATUS, 0);
}

// The picture taken is the selection as a copy with the select tool makes
// one: a change the undo history keeps, no step of its own.
void takeclipboard(MainScreen& s) {
  std::vector<uint8_t> file;
  Picture taken;
  const Palette& colors = s.canvas.document.palette();
  taken.match = colors;
  if (!backend().getclipboard(file) ||
      decodepicture(file.data(), file.size(), taken) != ReadResult::DONE) {
    s.statusbar.settext(NO_CLIPBOARD_PICTURE_STATUS, 0);
    return;
  }
  mapvalues(taken.store->data(), static_cast<size_t>(taken.width) * taken.height,
            nearestmap(taken.colors, colors));
  beginstep(s, "PASTE");
  s.canvas.selection = std::move(taken.store);
  closestep(s);
  s.statusbar.settext(PASTED_STATUS, 0);
}

}  // namespace

// The characters, not the extended keys of the same codes.
void clipboardkeys(MainScreen& s, const LoopState& st) {
  if (st.typed == KEY_CTRL_C) copyselection(s);
  if (st.typed == KEY_CTRL_V) takeclipboard(s);
}
