/*
 * Paints the start-up screens and fills ToolPictures. One small canvas draws the tools' pictures
 * in turn in the top left corner, and getimage reads them back from the screen, so graphics mode
 * must already be on; the screen is then cleared for the logo.
 */
#include "app/startup.h"

#include <new>

#include "canvas/canvas.h"
#include "dialogs/filechooser.h"
#include "platform/dirsearch.h"
#include "platform/graphics.h"
#include "platform/resources.h"
#include "platform/shutdown.h"
#include "widgets/statusbar.h"

std::unique_ptr<unsigned char[]> ToolPictures[TOOL_COUNT];

void initialise() {
  Canvas pic(0, 0, 20, 20, 100, 100, drawprogress);
  CURDIR = currentdir();
  settextstyle(0, 0, 1);
  outtextxy(25, 1, "Loading... ");
  // A picture that cannot be read leaves the previous one in the corner view,
  // so its tool shows that one.
  for (const ToolInfo& tool : TOOL_TABLE) {
    pic.loadbitmap(resourcepath(tool.picture).c_str());
    pic.display();
    auto& handle = ToolPictures[tool.tool];
    handle.reset(new (std::nothrow) unsigned char[imagesize(0, 0, 19, 19)]);
    // The nothrow new gives null rather than an exception, which sends a shortage to memoryerror.
    if (handle == nullptr) memoryerror();
    getimage(0, 0, 19, 19, handle.get());
  }
  cleardevice();
  Canvas flash(209, 185, 431, 295, 100, 100, drawprogress);
  flash.loadbitmap(resourcepath("logo.bmp").c_str());
  setfillstyle(1, 0);
  bar(PROGRESS_LEFT, PROGRESS_TOP, STATUSBAR_RIGHT, STATUSBAR_BOTTOM);
  flash.display();
  setcolor(15);
  rectangle(1, 1, 638, 478);
}

void deinitialise() {
  // reset leaves null pointers, so a second call does nothing.
  for (auto& handle : ToolPictures) handle.reset();
}
