#include "pacing.h"

#include <algorithm>

#include "backend.h"
#include "frame.h"
#include "input.h"
#include "pointer.h"
#include "screen.h"

namespace {

// Pixel writes between two keep-alive checks during long drawing.
constexpr int TICKS_PER_CHECK = 4096;
// The longest single sleep of a delay, so the window keeps answering.
constexpr int DELAY_SLICE_MS = 10;

struct Pacing {
  bool presented = false;
  uint64_t lastpresent = 0;
  uint64_t screenversion = 0;
  uint64_t pointerversion = 0;
  int mousex = -1;
  int mousey = -1;
  int ticks = 0;
  bool idle = false;
  // When the program last polled or rested: the drawing since is its answer.
  uint64_t polledat = 0;
};

Pacing pacing;
uint32_t frame[SCREEN_WIDTH * SCREEN_HEIGHT];

// Presents the frame if it changed, the last present being `spacing` ms old
// at least. Gives how many ms a changed frame held back has to wait, 0 when
// none waits.
uint64_t presentchanged(uint64_t spacing) {
  if (!hasbackend()) return 0;
  int x = 0, y = 0;
  latestmouse(x, y);
  const bool changed = !pacing.presented || videomemory().version != pacing.screenversion ||
                       pointer().version != pacing.pointerversion || x != pacing.mousex ||
                       y != pacing.mousey;
  if (!changed) return 0;
  const uint64_t now = backend().nowms();
  if (pacing.presented && now - pacing.lastpresent < spacing) {
    return spacing - (now - pacing.lastpresent);
  }
  if (backend().showsframes()) composeframe(frame);
  backend().present(frame);
  pacing.presented = true;
  pacing.lastpresent = now;
  pacing.screenversion = videomemory().version;
  pacing.pointerversion = pointer().version;
  pacing.mousex = x;
  pacing.mousey = y;
  return 0;
}

}  // namespace

void pollinput(bool wantkey) {
  const unsigned long long before = inputarrivals();
  backend().pump(wantkey, pacing.idle);
  pacing.idle = inputarrivals() == before;
  pacing.polledat = backend().nowms();
  refreshdisplay();
}

void refreshdisplay() {
  presentchanged(FRAME_MS);
}

int restpasses(int passes, Awaits awaits) {
  if (!hasbackend()) return 0;
  // The frame is shown before the rest, which may be long; one that would
  // follow the last too soon ends the rest when it is due, so that a burst of
  // input never shows more than about 60 frames a second.
  const uint64_t due = presentchanged(FRAME_MS);
  if (due > 0) passes = std::min(passes, static_cast<int>((due + PASS_MS - 1) / PASS_MS));
  // Input already queued that the loop reads ends the rest at once.
  const bool waiting =
      (awaits != Awaits::MOUSE && keywaiting()) || (awaits != Awaits::KEYS && mousequeued());
  const int passed = passes > 0 && !waiting ? backend().rest(passes) : 0;
  pacing.idle = false;
  pacing.polledat = backend().nowms();
  return passed;
}

void drawtick(int pixels) {
  pacing.ticks += std::max(pixels, 0);
  if (pacing.ticks < TICKS_PER_CHECK) return;
  pacing.ticks = 0;
  if (!hasbackend()) return;
  backend().keepalive();
  // Drawing that ends within a frame's time of the last poll is shown whole
  // by the poll or rest that follows it, never half drawn.
  if (backend().nowms() - pacing.polledat >= FRAME_MS) refreshdisplay();
}

void delay(int ms) {
  const uint64_t end = backend().nowms() + static_cast<uint64_t>(std::max(ms, 0));
  for (;;) {
    backend().keepalive();
    refreshdisplay();
    const uint64_t now = backend().nowms();
    if (now >= end) return;
    backend().sleepms(static_cast<int>(std::min<uint64_t>(end - now, DELAY_SLICE_MS)));
  }
}

void resetpacing() {
  pacing = Pacing{};
}

unsigned long long clockms() {
  return backend().nowms();
}
