// From the start of the program to its logo on the screen: graphics mode, the
// sixteen tool pictures read through their small canvas and the logo shown,
// as the program's entry does before it waits for a key.

#include <benchmark/benchmark.h>

#include "app/startup.h"
#include "micro_support.h"
#include "platform/graphics.h"

namespace {

void StartupToLogo(benchmark::State& state) {
  BenchPlatform platform;
  for (auto _ : state) {
    int driver = 9, mode = 2;
    initgraph(&driver, &mode, "pxrbmp");
    initialise();
    state.PauseTiming();
    deinitialise();
    state.ResumeTiming();
  }
}
BENCHMARK(StartupToLogo)->Unit(benchmark::kMillisecond);

}  // namespace
