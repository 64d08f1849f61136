// PNG files: the save of a 16000 x 16000 picture (a user's drawing, random
// noise and the spiral of one-pixel walls) as a 4-bit indexed PNG, deflated
// on several threads and synced to the disk, and the open of the program's
// own PNG of it.

#include <benchmark/benchmark.h>

#include "canvas/canvas.h"
#include "inputs.h"
#include "micro_support.h"
#include "widgets/statusbar.h"

namespace {

constexpr unsigned SIDE = 16000;
constexpr int64_t PIXELS = int64_t{SIDE} * SIDE;

// state.range(0): 0 the drawing, 1 random noise, 2 the spiral.
const char* kind(const benchmark::State& state) {
  constexpr const char* KINDS[] = {"drawing", "noise", "spiral"};
  return KINDS[state.range(0)];
}

void PngSave(benchmark::State& state) {
  BenchPlatform platform;
  Canvas canvas(52, 23, 622, 444, SIDE, SIDE, drawprogress);
  BenchInput input;
  makeinput(kind(state), canvas.buffer()->data(), SIDE, SIDE, input);
  for (auto _ : state) canvas.savebitmap("picture.png");
  state.SetItemsProcessed(state.iterations() * PIXELS);
}
BENCHMARK(PngSave)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void PngOpen(benchmark::State& state) {
  BenchPlatform platform;
  Canvas canvas(52, 23, 622, 444, SIDE, SIDE, drawprogress);
  BenchInput input;
  makeinput(kind(state), canvas.buffer()->data(), SIDE, SIDE, input);
  canvas.savebitmap("picture.png");
  for (auto _ : state) {
    if (canvas.loadbitmap("picture.png") != LOAD_DONE) state.SkipWithError("the open failed");
  }
  state.SetItemsProcessed(state.iterations() * PIXELS);
}
BENCHMARK(PngOpen)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
