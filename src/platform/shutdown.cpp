#include "shutdown.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Far more than the program registers; a function already present is not
// added twice, and one beyond the table is refused rather than written past it.
constexpr int MAX_CLEANUPS = 16;

CleanupFunction cleanups[MAX_CLEANUPS];
int cleanupcount = 0;

}  // namespace

void addcleanup(CleanupFunction fn) {
  for (int i = 0; i < cleanupcount; ++i) {
    if (cleanups[i] == fn) return;
  }
  if (cleanupcount < MAX_CLEANUPS) cleanups[cleanupcount++] = fn;
}

void quitprogram(int status) {
  for (int i = 0; i < cleanupcount; ++i) cleanups[i]();
  std::exit(status);
}

void memoryerror() {
  std::fputs("ERROR:MEMORY\n", stdout);
  std::fflush(stdout);
  std::_Exit(1);
}
