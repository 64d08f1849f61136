// pixra-bench OPERATION IN OUT [X Y]
//
// Loads IN (a picture of any format the program reads) with the program's
// own reader, runs one operation on the picture and saves OUT with the
// program's own writer, in the format of OUT's name; OUT "-" saves nothing,
// for timing an open alone. Exit status 0 when done, 2 when IN is refused or
// cannot be read, 1 when OUT cannot be written.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/mainscreen_layout.h"
#include "canvas/canvas.h"
#include "device/mouse.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "store/buffer.h"

namespace {

void usage() {
  std::fprintf(stderr,
               "usage: pixra-bench OPERATION IN OUT [X Y] (OUT - saves nothing)\n"
               "operations: none fliph flipv invert stretch shrink clear; fill and patternfill "
               "at X Y\n");
}

// The pattern of the pattern fill: the picture's top-left 8 x 8 block.
void selecttopleft(Canvas& canvas) {
  const unsigned w = canvas.width() < 8 ? canvas.width() : 8;
  const unsigned h = canvas.height() < 8 ? canvas.height() : 8;
  canvas.selection = std::make_unique<Buffer>(w, h);
  for (unsigned y = 0; y < h; y++)
    for (unsigned x = 0; x < w; x++)
      canvas.selection->set(y * w + x, canvas.buffer()->get(y * canvas.width() + x));
}

struct Operation {
  const char* name;
  void (*run)(Canvas& canvas, unsigned long x, unsigned long y);
  bool atpoint;  // needs the picture point X Y
};

// The fills take screen positions: the point's place in the view.
constexpr Operation OPERATIONS[] = {
    {"none", [](Canvas&, unsigned long, unsigned long) {}, false},
    {"fliph", [](Canvas& c, unsigned long, unsigned long) { c.inverthoriz(); }, false},
    {"flipv", [](Canvas& c, unsigned long, unsigned long) { c.invertvert(); }, false},
    {"invert", [](Canvas& c, unsigned long, unsigned long) { c.invertcolors(); }, false},
    {"stretch", [](Canvas& c, unsigned long, unsigned long) { c.stretch(); }, false},
    {"shrink", [](Canvas& c, unsigned long, unsigned long) { c.shrink(); }, false},
    {"clear", [](Canvas& c, unsigned long, unsigned long) { c.clear(); }, false},
    {"fill",
     [](Canvas& c, unsigned long x, unsigned long y) { c.fill(x + VIEW_LEFT, y + VIEW_TOP, 4); },
     true},
    {"patternfill",
     [](Canvas& c, unsigned long x, unsigned long y) {
       selecttopleft(c);
       c.patternfill(x + VIEW_LEFT, y + VIEW_TOP, 0);
     },
     true},
};

const Operation* findoperation(const char* name) {
  for (const Operation& op : OPERATIONS) {
    if (!std::strcmp(op.name, name)) return &op;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const Operation* op = argc == 4 || argc == 6 ? findoperation(argv[1]) : nullptr;
  if (op == nullptr || (op->atpoint && argc != 6)) {
    usage();
    return 2;
  }
  const unsigned long x = argc == 6 ? std::strtoul(argv[4], nullptr, 10) : 0;
  const unsigned long y = argc == 6 ? std::strtoul(argv[5], nullptr, 10) : 0;

  HeadlessBackend backend;
  startplatform(&backend);
  int driver = 9, mode = 2;
  initgraph(&driver, &mode, "pxrbmp");
  initmouse();

  Canvas canvas(VIEW_LEFT, VIEW_TOP, VIEW_RIGHT, VIEW_BOTTOM, 1, 1);
  if (canvas.loadbitmap(argv[2]) != LOAD_DONE) {
    std::fprintf(stderr, "pixra-bench: cannot read %s\n", argv[2]);
    return 2;
  }
  if (op->atpoint && (x >= canvas.width() || y >= canvas.height())) {
    std::fprintf(stderr, "pixra-bench: point %lu,%lu lies outside the picture\n", x, y);
    return 2;
  }
  op->run(canvas, x, y);
  if (std::strcmp(argv[3], "-") != 0 && canvas.savebitmap(argv[3]) != 1) {
    std::fprintf(stderr, "pixra-bench: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
