// Picture files: rows encoded from the store's bytes into 4-bit file rows and
// decoded back, whole loads and saves of an 8000 x 8000 picture through the
// program's reader and writer (the save synced to the disk, as always), and
// the round trip of a 16000 x 16000 picture: its file opened and saved again.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <vector>

#include "bmp/bmp_format.h"
#include "bmp/bmp_rows.h"
#include "canvas/canvas.h"
#include "inputs.h"
#include "micro_support.h"
#include "store/buffer.h"
#include "widgets/statusbar.h"

namespace {

constexpr unsigned SIDE = 8000;
constexpr int64_t PIXELS = int64_t{SIDE} * SIDE;
// The picture of a new session.
constexpr unsigned SMALL_WIDTH = 400;
constexpr unsigned SMALL_HEIGHT = 400;

std::vector<uint8_t> noisepicture() {
  std::vector<uint8_t> pixels(PIXELS);
  BenchInput input;
  makeinput("noise", pixels.data(), SIDE, SIDE, input);
  return pixels;
}

void BmpRowEncode(benchmark::State& state) {
  const std::vector<uint8_t> pixels = noisepicture();
  const uint32_t rowlength = bmprowlength(SIDE);
  std::vector<uint8_t> row(rowlength);
  for (auto _ : state) {
    for (unsigned y = 0; y < SIDE; y++) {
      encodebmprow(pixels.data() + size_t{y} * SIDE, SIDE, row.data(), rowlength);
      benchmark::DoNotOptimize(row.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * PIXELS);
}
BENCHMARK(BmpRowEncode)->Unit(benchmark::kMillisecond);

void BmpRowDecode(benchmark::State& state) {
  const std::vector<uint8_t> pixels = noisepicture();
  const uint32_t rowlength = bmprowlength(SIDE);
  std::vector<uint8_t> rows(size_t{rowlength} * SIDE);
  for (unsigned y = 0; y < SIDE; y++) {
    encodebmprow(pixels.data() + size_t{y} * SIDE, SIDE, rows.data() + size_t{y} * rowlength,
                 rowlength);
  }
  uint8_t palette[16];
  for (int i = 0; i < 16; i++) palette[i] = static_cast<uint8_t>(Canvas::getcol(i));
  const BmpPairs pairs(palette);
  std::vector<uint8_t> decoded(PIXELS);
  for (auto _ : state) {
    for (unsigned y = 0; y < SIDE; y++) {
      pairs.decode(rows.data() + size_t{y} * rowlength, SIDE, decoded.data() + size_t{y} * SIDE);
    }
    benchmark::DoNotOptimize(decoded.data());
  }
  state.SetItemsProcessed(state.iterations() * PIXELS);
}
BENCHMARK(BmpRowDecode)->Unit(benchmark::kMillisecond);

void BmpSave(benchmark::State& state) {
  BenchPlatform platform;
  Canvas canvas(52, 23, 622, 444, SIDE, SIDE, drawprogress);
  BenchInput input;
  makeinput("noise", canvas.buffer()->data(), SIDE, SIDE, input);
  for (auto _ : state) canvas.savebitmap("picture.bmp");
  state.SetItemsProcessed(state.iterations() * PIXELS);
}
BENCHMARK(BmpSave)->Unit(benchmark::kMillisecond);

void BmpLoad(benchmark::State& state) {
  BenchPlatform platform;
  Canvas canvas(52, 23, 622, 444, SIDE, SIDE, drawprogress);
  BenchInput input;
  makeinput("noise", canvas.buffer()->data(), SIDE, SIDE, input);
  canvas.savebitmap("picture.bmp");
  for (auto _ : state) canvas.loadbitmap("picture.bmp");
  state.SetItemsProcessed(state.iterations() * PIXELS);
}
BENCHMARK(BmpLoad)->Unit(benchmark::kMillisecond);

// OPEN and SAVE AS of a 16000 x 16000 picture of random colours: the file
// read into a new store, which takes the place of a new session's picture,
// and the store written to a new file. Untimed, the picture goes back to
// that size and the dropped store is closed.
void RoundTrip(benchmark::State& state) {
  BenchPlatform platform;
  constexpr unsigned side = 2 * SIDE;
  Canvas canvas(52, 23, 622, 444, side, side, drawprogress);
  BenchInput input;
  makeinput("noise", canvas.buffer()->data(), side, side, input);
  canvas.savebitmap("in.bmp");
  canvas.reset(SMALL_WIDTH, SMALL_HEIGHT);
  waitforclosing();
  for (auto _ : state) {
    if (canvas.loadbitmap("in.bmp") != LOAD_DONE || canvas.savebitmap("out.bmp") != 1) {
      state.SkipWithError("the round trip failed");
      break;
    }
    state.PauseTiming();
    unlink("out.bmp");
    canvas.reset(SMALL_WIDTH, SMALL_HEIGHT);
    waitforclosing();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * int64_t{side} * side);
}
BENCHMARK(RoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
