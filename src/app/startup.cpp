#include "app/startup.h"

#include <new>

#include "canvas/canvas.h"
#include "dialogs/filechooser.h"
#include "platform/dirsearch.h"
#include "platform/graphics.h"
#include "platform/resources.h"
#include "platform/shutdown.h"
#include "widgets/statusbar.h"

void* Select = nullptr;
void* Select2 = nullptr;
void* Rub = nullptr;
void* Fill = nullptr;
void* Fill2 = nullptr;
void* Drop = nullptr;
void* Mag = nullptr;
void* Pencil = nullptr;
void* Brush = nullptr;
void* Brush2 = nullptr;
void* Spray = nullptr;
void* Spray2 = nullptr;
void* Line = nullptr;
void* Rect = nullptr;
void* Ellipse = nullptr;
void* Spiral = nullptr;

namespace {

struct ToolPicture {
  void** handle;
  const char* file;
};

// In the order they are read and released.
constexpr ToolPicture TOOL_PICTURES[] = {
    {&Select, "select.bmp"}, {&Select2, "select2.bmp"}, {&Rub, "rub.bmp"},
    {&Fill, "fill.bmp"},     {&Fill2, "fill2.bmp"},     {&Drop, "dropper.bmp"},
    {&Mag, "text.bmp"},      {&Pencil, "pencil.bmp"},   {&Brush, "paint.bmp"},
    {&Brush2, "paint2.bmp"}, {&Spray, "spray.bmp"},     {&Spray2, "spray2.bmp"},
    {&Line, "line.bmp"},     {&Rect, "rect.bmp"},       {&Ellipse, "ellipse.bmp"},
    {&Spiral, "spiral.bmp"},
};

}  // namespace

void initialise() {
  Canvas pic(0, 0, 20, 20, 100, 100);
  CURDIR = currentdir();
  settextstyle(0, 0, 1);
  outtextxy(25, 1, "Loading... ");
  // A picture that cannot be read leaves the previous one in the corner view,
  // so its tool shows that one.
  for (const ToolPicture& tool : TOOL_PICTURES) {
    pic.loadbitmap(resourcepath(tool.file).c_str());
    pic.display();
    *tool.handle = new (std::nothrow) unsigned char[imagesize(0, 0, 19, 19)];
    if (*tool.handle == nullptr) memoryerror();
    getimage(0, 0, 19, 19, *tool.handle);
  }
  cleardevice();
  Canvas flash(209, 185, 431, 295, 100, 100);
  flash.loadbitmap(resourcepath("logo.bmp").c_str());
  setfillstyle(1, 0);
  bar(PROGRESS_LEFT, PROGRESS_TOP, STATUSBAR_RIGHT, STATUSBAR_BOTTOM);
  flash.display();
  setcolor(15);
  rectangle(1, 1, 638, 478);
}

void deinitialise() {
  for (const ToolPicture& tool : TOOL_PICTURES) {
    delete[] static_cast<unsigned char*>(*tool.handle);
    *tool.handle = nullptr;
  }
}
