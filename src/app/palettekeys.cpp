#include <cstdio>
#include <string>
#include <vector>

#include "app/mainloop.h"
#include "app/mainscreen_layout.h"
#include "app/palettesteps.h"
#include "app/reports.h"
#include "app/texts.h"
#include "device/mouse.h"
#include "dialogs/choicebox.h"
#include "dialogs/filechooser.h"
#include "palettefiles/palettefiles.h"

// LOAD PALETTE and SAVE PALETTE, on keys of the main screen. A palette
// loaded is one step, the picture keeping its indexes (recoloured) or its
// look (each pixel the nearest of the new colours), as the user chooses.

namespace {

constexpr int KEY_LOAD_PALETTE = 'p';
constexpr int KEY_SAVE_PALETTE = 'P';

// The buttons of the choice, in the order of the box.
enum Apply { KEEP_INDEXES, NEAREST_COLOURS, CANCEL_APPLY };

const char* const APPLY_LINES[] = {APPLY_KEEP_LINE, APPLY_NEAREST_LINE};
const char* const APPLY_BUTTONS[] = {KEEP_INDEXES_BUTTON, NEAREST_COLOURS_BUTTON, "CANCEL"};
const Choice APPLY_CHOICE = {LOAD_PALETTE_TITLE, APPLY_LINES, 2, APPLY_BUTTONS, 3};

// The view drawn again over the file chooser.
void redrawview(MainScreen& s) {
  hidemouse();
  s.canvas.display();
  showmouse();
}

// A file that gave no palette is reported; true when it gave one. The status
// bar is drawn again over the progress bar of a picture read.
bool readcolors(MainScreen& s, const std::string& name, std::vector<uint32_t>& colors) {
  hidemouse();
  switch (loadpalettefile(name.c_str(), s.canvas.progress, colors)) {
    case PaletteLoad::DONE:
      s.statusbar.display(WHOLE_BAR);
      showmouse();
      return true;
    case PaletteLoad::NOTFOUND:
      report(s, "!!ERROR - FILE NOT FOUND!!", "!!FILE NOT FOUND!!");
      break;
    case PaletteLoad::MALFORMED:
      report(s, BAD_PALETTE_STATUS, BAD_PALETTE_BOX);
      break;
    case PaletteLoad::NOPALETTE:
      report(s, NO_PALETTE_STATUS, NO_PALETTE_BOX);
      break;
    case PaletteLoad::NOROOM:
      reportnoroom(s, "PICTURE");
      break;
  }
  return false;
}

// The status bar says how many of the file's colours were taken.
void tellloaded(MainScreen& s, size_t entries, size_t taken) {
  char text[64];
  if (entries > taken) {
    std::snprintf(text, sizeof text, PALETTE_FIRST_STATUS, static_cast<int>(entries));
  } else if (entries < taken) {
    std::snprintf(text, sizeof text, PALETTE_FEWER_STATUS, static_cast<int>(entries));
  } else {
    std::snprintf(text, sizeof text, "%s", PALETTE_LOADED_STATUS);
  }
  s.statusbar.settext(text, FIRST_FIELD);
}

void loadpalette(MainScreen& s) {
  const std::string name = getfilename(CHOOSER_LEFT, CHOOSER_TOP, LOAD_PALETTE_TITLE);
  redrawview(s);
  std::vector<uint32_t> colors;
  if (name.empty() || !readcolors(s, name, colors)) return;
  const Palette taken = takencolors(colors, s.canvas.document.palette());
  const int apply = choose(APPLY_CHOICE);
  if (apply == CANCEL_APPLY) return;
  // A notice of the history (steps dropped for room) comes after.
  tellloaded(s, colors.size(), taken.size());
  if (apply == KEEP_INDEXES) {
    recolorpicture(s, taken, PALETTE_STEP);
  } else {
    remappicture(s, taken, PALETTE_STEP);
  }
}

void savepalette(MainScreen& s) {
  const std::string name = getfilename(CHOOSER_LEFT, CHOOSER_TOP, SAVE_PALETTE_TITLE);
  redrawview(s);
  if (name.empty()) return;
  WriteFailure failure = WriteFailure::NONE;
  if (savepalettefile(name.c_str(), s.canvas.document.palette(), failure)) {
    s.statusbar.settext(PALETTE_SAVED_STATUS, FIRST_FIELD);
    return;
  }
  hidemouse();
  report(s, "!!ERROR - PALETTE NOT SAVED!!", "!!PALETTE NOT SAVED!!");
}

}  // namespace

void palettekeys(MainScreen& s, const LoopState& st) {
  if (st.typed == KEY_LOAD_PALETTE) {
    loadpalette(s);
  } else if (st.typed == KEY_SAVE_PALETTE) {
    savepalette(s);
  }
}
