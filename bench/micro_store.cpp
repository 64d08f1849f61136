// Swap-file access runs: random get/set and the sequential getnext.

#include <benchmark/benchmark.h>

#include "micro_support.h"
#include "store/diskbuffer.h"

namespace {

// 16 MiB, or 16,777,216 bytes, the size of the store in all three runs.
constexpr unsigned long SIZE = 16UL << 20;

void StoreSetRun(benchmark::State& state) {
  BenchPlatform platform;
  DiskBuffer store(SIZE);
  for (auto _ : state)
    for (unsigned long i = 0; i < SIZE; i += 7) store.set(i, static_cast<char>(i));
  state.SetItemsProcessed(state.iterations() * (SIZE / 7));
}
BENCHMARK(StoreSetRun)->Unit(benchmark::kMillisecond);

void StoreGetRun(benchmark::State& state) {
  BenchPlatform platform;
  DiskBuffer store(SIZE);
  for (auto _ : state) {
    int sum = 0;
    for (unsigned long i = 0; i < SIZE; i += 7) sum += store.get(i);
    // Marks the sum as used, so that the compiler cannot drop the reads that make it.
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * (SIZE / 7));
}
BENCHMARK(StoreGetRun)->Unit(benchmark::kMillisecond);

void StoreGetnextRun(benchmark::State& state) {
  BenchPlatform platform;
  DiskBuffer store(SIZE);
  for (auto _ : state) {
    // The get of byte 0 gives getnext its starting place, so the loop begins at 1: one get and
    // SIZE - 1 calls of getnext make up the SIZE items counted below.
    int sum = store.get(0);
    for (unsigned long i = 1; i < SIZE; i++) sum += store.getnext();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * SIZE);
}
BENCHMARK(StoreGetnextRun)->Unit(benchmark::kMillisecond);

}  // namespace
