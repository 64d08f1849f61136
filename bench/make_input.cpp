// make-input KIND WIDTH HEIGHT OUT.bmp
//
// Writes a benchmark input (see inputs.h for the kinds) with the program's
// own BMP writer and prints the seed point of its fill region as "X Y".

#include <cstdio>
#include <cstdlib>

#include "canvas/canvas.h"
#include "inputs.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "store/buffer.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(
        stderr,
        "usage: make-input noise|open|serpentine|spiral|columns|drawing WIDTH HEIGHT OUT.bmp\n");
    return 2;
  }
  const unsigned long w = std::strtoul(argv[2], nullptr, 10);
  const unsigned long h = std::strtoul(argv[3], nullptr, 10);
  if (w < 8 || h < 8 || w > 65535 || h > 65535) {
    std::fprintf(stderr, "make-input: sizes from 8 to 65535\n");
    return 2;
  }
  HeadlessBackend backend;
  startplatform(&backend);
  int driver = 9, mode = 2;
  initgraph(&driver, &mode, "pxrbmp");
  Canvas canvas(52, 23, 622, 444, static_cast<int>(w), static_cast<int>(h));
  BenchInput input;
  if (!makeinput(argv[1], canvas.buffer()->data(), w, h, input)) {
    std::fprintf(stderr, "make-input: unknown kind %s\n", argv[1]);
    return 2;
  }
  if (canvas.savebitmap(argv[4]) != 1) {
    std::fprintf(stderr, "make-input: cannot write %s\n", argv[4]);
    return 1;
  }
  std::printf("%u %u\n", input.seedx, input.seedy);
  return 0;
}
