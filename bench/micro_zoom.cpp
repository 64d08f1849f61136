// The zoomed view: a full repaint of the view at every zoom, and the work of
// one wheel notch from the notch to the frame presented, on the largest
// picture a store takes a side of that the view scrolls over, 16,000 x 16,000.

#include <benchmark/benchmark.h>

#include <bit>
#include <memory>
#include <vector>

#include "app/mainloop.h"
#include "app/mainscreen_layout.h"
#include "canvas/canvas.h"
#include "micro_support.h"
#include "platform/frame.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "store/buffer.h"

namespace {

constexpr int SIDE = 16000;

// Gives the canvas a SIDE x SIDE picture of stripes, scrolled to its middle.
void bigpicture(Canvas& canvas) {
  canvas.document.replace(std::make_unique<Buffer>(SIDE, SIDE));
  uint8_t* bytes = canvas.buffer()->data();
  for (size_t i = 0; i < static_cast<size_t>(SIDE) * SIDE; i++) bytes[i] = (i / 7 + i / SIDE) & 15;
  canvas.xbegin = SIDE / 2;
  canvas.ybegin = SIDE / 2;
}

void RepaintAtZoom(benchmark::State& state) {
  BenchPlatform platform;
  Canvas canvas(52, 23, 622, 444, 1, 1);
  bigpicture(canvas);
  canvas.magnify = std::countr_zero(static_cast<unsigned>(state.range(0)));
  for (auto _ : state) canvas.display();
}
BENCHMARK(RepaintAtZoom)->RangeMultiplier(2)->Range(1, 32)->Unit(benchmark::kMicrosecond);

// A notch down and one up in turn, each taken by the main loop's step and
// followed by the frame's composition, as a present does.
void WheelNotch(benchmark::State& state) {
  BenchPlatform platform;
  MainScreen s;
  bigpicture(s.canvas);
  s.canvas.magnify = std::countr_zero(static_cast<unsigned>(state.range(0)));
  s.scrollh = makescrollh(s.canvas);
  s.scrollv = makescrollv(s.canvas);
  LoopState st;
  std::vector<uint32_t> frame(SCREEN_WIDTH * SCREEN_HEIGHT);
  int notch = -1;
  for (auto _ : state) {
    queuewheel(notch, 0, WHEEL_PLAIN);
    wheelnotches(s, st, takewheel());
    composeframe(frame.data());
    notch = -notch;
  }
}
BENCHMARK(WheelNotch)->RangeMultiplier(2)->Range(1, 32)->Unit(benchmark::kMicrosecond);

}  // namespace
