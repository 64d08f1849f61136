// Whole-picture operations alone, in process, beside a plain memory pass over
// the same bytes: the limit they are measured against.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "canvas/canvas.h"
#include "micro_support.h"
#include "store/buffer.h"
#include "store/history.h"

namespace {

constexpr int SIDE = 8000;
constexpr int64_t PIXELS = int64_t{SIDE} * SIDE;

// Reads every byte and writes it to a second block, as a mirror must.
void MemoryPass(benchmark::State& state) {
  std::vector<uint8_t> from(PIXELS, 7), to(PIXELS);
  for (auto _ : state) {
    for (size_t row = 0; row < SIDE; row++) {
      const uint8_t* src = from.data() + row * SIDE;
      uint8_t* dst = to.data() + row * SIDE;
      for (size_t x = 0; x < SIDE; x++) dst[x] = 15 - src[x];
    }
    benchmark::DoNotOptimize(to.data());
  }
  state.SetBytesProcessed(state.iterations() * PIXELS);
}
BENCHMARK(MemoryPass)->Unit(benchmark::kMillisecond);

template <void (Canvas::*op)()>
void Operation(benchmark::State& state) {
  BenchPlatform platform;
  Canvas canvas(52, 23, 622, 444, SIDE, SIDE);
  std::memset(canvas.buffer()->data(), 5, PIXELS);
  for (auto _ : state) (canvas.*op)();
  state.SetBytesProcessed(state.iterations() * PIXELS);
}
BENCHMARK(Operation<&Canvas::inverthoriz>)->Name("Operation/fliph")->Unit(benchmark::kMillisecond);
BENCHMARK(Operation<&Canvas::invertvert>)->Name("Operation/flipv")->Unit(benchmark::kMillisecond);
BENCHMARK(Operation<&Canvas::invertcolors>)
    ->Name("Operation/invert")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Operation<&Canvas::clear>)->Name("Operation/clear")->Unit(benchmark::kMillisecond);

// The operations kept as exact steps on a 16000 x 16000 picture, run alone
// and through the history, which keeps the old bytes of the band under way
// in its file, side by side.
constexpr int LARGE = 16000;

template <void (Canvas::*op)(), bool guarded>
void Exact(benchmark::State& state) {
  BenchPlatform platform;
  Canvas canvas(52, 23, 622, 444, LARGE, LARGE);
  History history;
  if (guarded) canvas.guard = &history;
  std::memset(canvas.buffer()->data(), 5, int64_t{LARGE} * LARGE);
  for (auto _ : state) (canvas.*op)();
  state.SetBytesProcessed(state.iterations() * int64_t{LARGE} * LARGE);
}
BENCHMARK(Exact<&Canvas::inverthoriz, false>)
    ->Name("Exact/fliph 16000 alone")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Exact<&Canvas::inverthoriz, true>)
    ->Name("Exact/fliph 16000 kept")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Exact<&Canvas::invertvert, false>)
    ->Name("Exact/flipv 16000 alone")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Exact<&Canvas::invertvert, true>)
    ->Name("Exact/flipv 16000 kept")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Exact<&Canvas::invertcolors, false>)
    ->Name("Exact/invert 16000 alone")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Exact<&Canvas::invertcolors, true>)
    ->Name("Exact/invert 16000 kept")
    ->Unit(benchmark::kMillisecond);

// Stretch and shrink change the size, so the other one, untimed, brings the
// picture back after each, and the store it drops is closed before the timed
// part goes on. Both make the new picture's store, swap file included, as the
// command does, and drop the old one; the bytes counted are those of the
// larger picture, 8000 x 8000.
void Stretch(benchmark::State& state) {
  BenchPlatform platform;
  Canvas canvas(52, 23, 622, 444, SIDE / 2, SIDE / 2);
  for (auto _ : state) {
    canvas.stretch();
    state.PauseTiming();
    canvas.shrink();
    waitforclosing();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * PIXELS);
}
BENCHMARK(Stretch)->Name("Operation/stretch")->Unit(benchmark::kMillisecond);

void Shrink(benchmark::State& state) {
  BenchPlatform platform;
  Canvas canvas(52, 23, 622, 444, SIDE, SIDE);
  for (auto _ : state) {
    canvas.shrink();
    state.PauseTiming();
    canvas.stretch();
    waitforclosing();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * PIXELS);
}
BENCHMARK(Shrink)->Name("Operation/shrink")->Unit(benchmark::kMillisecond);

}  // namespace
