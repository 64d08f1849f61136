#include "random.h"

#include <cstdint>

namespace {

uint32_t state = 1;

}  // namespace

int nextrandom() {
  state = state * 22695477u + 1u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

int random(int n) {
  // Wider than 32 bits only so that an n beyond 65536 cannot overflow; the
  // result is the 32-bit one for every n the program uses.
  return static_cast<int>(static_cast<int64_t>(nextrandom()) * n / 32768);
}

void resetrandom() {
  state = 1;
}
