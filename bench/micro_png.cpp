// PNG files: the save of a 16000 x 16000 picture (a drawing and random
// noise) as a 4-bit indexed PNG, deflated on several threads and synced to
// the disk, and the open of the program's own PNG of it.

#include <benchmark/benchmark.h>

#include "canvas/canvas.h"
#include "inputs.h"
#include "micro_support.h"
#include "widgets/statusbar.h"

namespace {

constexpr unsigned SIDE = 16000;
constexpr int64_t PIXELS = int64_t{SIDE} * SIDE;

// state.range(0): 0 a drawing (the spiral of one-pixel walls), 1 random noise.
const char* kind(const benchmark::State& state) {
  return state.range(0) == 0 ? "spiral" : "noise";
}

void PngSave(benchmark::State& state) {
  BenchPlatform platform;
  Canvas canvas(52, 23, 622, 444, SIDE, SIDE, drawprogress);
  BenchInput input;
  makeinput(kind(state), canvas.buffer()->data(), SIDE, SIDE, input);
  for (auto _ : state) canvas.savebitmap("picture.png");
  state.SetItemsProcessed(state.iterations() * PIXELS);
}
BENCHMARK(PngSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
BENCHMARK(PngOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
