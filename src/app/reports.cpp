/*
 * Puts a failure in the status bar and then in a message box, with a ready-made form for a store
 * that found no room.
 */
#include "app/reports.h"

#include <string>

#include "app/mainscreen_layout.h"
#include "device/mouse.h"
#include "dialogs/messagebox.h"

namespace {

constexpr int FAILURE_LEFT = 240;
constexpr int FAILURE_TOP = 200;

}  // namespace

void report(MainScreen& s, const char* status, const char* box) {
  s.statusbar.settext(status, FIRST_FIELD);
  s.statusbar.display(WHOLE_BAR);
  showmouse();
  showmessage(FAILURE_LEFT, FAILURE_TOP, box);
}

void reportnoroom(MainScreen& s, const char* what) {
  // Kept in a local because report gets only a pointer into it.
  const std::string status =
      std::string("!!ERROR - NOT ENOUGH MEMORY OR DISK FOR THE ") + what + "!!";
  report(s, status.c_str(), "!!NOT ENOUGH MEMORY!!");
}
