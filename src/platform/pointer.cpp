/*
 * Keeps the single shared pointer state and works out a shape pixel's colour.
 */
#include "pointer.h"

namespace {

Pointer mousepointer;

}  // namespace

Pointer& pointer() {
  return mousepointer;
}

void resetpointer() {
  // Carried over and raised, so a display comparing versions notices the reset.
  const uint64_t version = mousepointer.version;
  mousepointer = Pointer{};
  mousepointer.version = version + 1;
}

int pointercolor(const uint16_t* shape, int col, int row, int screencolor) {
  // Bit 15 is column 0.
  const int bit = 15 - col;
  const int mask = (shape[row] >> bit) & 1 ? 15 : 0;
  const int cursor = (shape[16 + row] >> bit) & 1 ? 15 : 0;
  return ((screencolor & mask) ^ cursor) & 15;
}
