// The floors the operations are measured against: what the machine must do
// for an operation's bytes at the least. A whole-picture operation reads its
// input once and writes its output once into pages touched for the first
// time, those of a new swap file; a load and save reads the file once and
// writes the same bytes into a new file, synced; a save alone writes them.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "micro_support.h"

namespace {

constexpr size_t SIDE = 8000;
constexpr size_t CHUNK = 256 * 1024;

// The sum of the bytes, as a stand-in for any use of them that reads each once.
uint64_t readonce(const std::vector<uint8_t>& input) {
  uint64_t sum = 0;
  const size_t words = input.size() / 8;
  for (size_t i = 0; i < words; i++) {
    uint64_t w;
    std::memcpy(&w, input.data() + 8 * i, sizeof w);
    sum += w;
  }
  return sum;
}

// Makes a new file of `size` bytes as a swap file is made (space reserved at
// once) and writes every byte once from a chunk that stays in the cache.
void writenewfile(const char* name, size_t size, const uint8_t* chunk) {
  const int fd = open(name, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 || posix_fallocate(fd, 0, static_cast<off_t>(size)) != 0) std::abort();
  for (size_t done = 0; done < size; done += CHUNK) {
    const size_t take = size - done < CHUNK ? size - done : CHUNK;
    if (pwrite(fd, chunk, take, static_cast<off_t>(done)) != static_cast<ssize_t>(take))
      std::abort();
  }
  close(fd);
}

// Reads `range(0)` bytes and writes `range(1)` into a new file; the new file
// is removed untimed. The pairs are those of the same-size operations at
// 8000 x 8000 and of stretch (4000 x 4000 to 8000 x 8000) and shrink (the
// other way).
void Operation(benchmark::State& state) {
  BenchPlatform platform;
  const std::vector<uint8_t> input(static_cast<size_t>(state.range(0)), 7);
  const std::vector<uint8_t> chunk(CHUNK, 15);
  const size_t output = static_cast<size_t>(state.range(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(readonce(input));
    writenewfile("floor.swp", output, chunk.data());
    state.PauseTiming();
    unlink("floor.swp");
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(SIDE * SIDE));
}
BENCHMARK(Operation)
    ->Name("Floor/same")
    ->Args({SIDE * SIDE, SIDE* SIDE})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Operation)
    ->Name("Floor/stretch")
    ->Args({SIDE * SIDE / 4, SIDE* SIDE})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Operation)
    ->Name("Floor/shrink")
    ->Args({SIDE * SIDE, SIDE* SIDE / 4})
    ->Unit(benchmark::kMillisecond);

// A file of the size of a 4-bit picture of `range(0)` a side read in blocks
// and its bytes written to a new file and synced: the floor of a load and a
// save (8000, beside BmpLoad and BmpSave) and of a round trip (16000, beside
// RoundTrip).
void FileCopy(benchmark::State& state) {
  BenchPlatform platform;
  const size_t side = static_cast<size_t>(state.range(0));
  const size_t size = side * side / 2;
  const std::vector<uint8_t> chunk(CHUNK, 0x5A);
  writenewfile("in.bmp", size, chunk.data());
  std::vector<uint8_t> block(CHUNK);
  for (auto _ : state) {
    const int in = open("in.bmp", O_RDONLY | O_CLOEXEC);
    const int out = open("out.bmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (in < 0 || out < 0) std::abort();
    for (ssize_t got; (got = read(in, block.data(), block.size())) > 0;) {
      if (write(out, block.data(), static_cast<size_t>(got)) != got) std::abort();
    }
    if (fsync(out) != 0) std::abort();
    close(out);
    close(in);
    state.PauseTiming();
    unlink("out.bmp");
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
}
BENCHMARK(FileCopy)
    ->Name("Floor/filecopy")
    ->Arg(SIDE)
    ->Arg(2 * SIDE)
    ->Unit(benchmark::kMillisecond);

// The bytes of an 8000 x 8000 4-bit picture's file, already in memory,
// written in blocks to a new file and synced: the floor of a save alone
// (beside BmpSave).
void FileWrite(benchmark::State& state) {
  BenchPlatform platform;
  const std::vector<uint8_t> bytes(SIDE * SIDE / 2, 0x5A);
  for (auto _ : state) {
    const int out = open("out.bmp", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) std::abort();
    for (size_t done = 0; done < bytes.size(); done += CHUNK) {
      const size_t take = bytes.size() - done < CHUNK ? bytes.size() - done : CHUNK;
      if (write(out, bytes.data() + done, take) != static_cast<ssize_t>(take)) std::abort();
    }
    if (fsync(out) != 0) std::abort();
    close(out);
    state.PauseTiming();
    unlink("out.bmp");
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(FileWrite)->Name("Floor/filewrite")->Unit(benchmark::kMillisecond);

}  // namespace
