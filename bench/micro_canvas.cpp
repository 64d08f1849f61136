// The drawing hot paths: pixels, the view, the primitives, a fill sweep and
// presenting a frame.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "canvas/canvas.h"
#include "inputs.h"
#include "micro_support.h"
#include "platform/frame.h"
#include "store/buffer.h"

namespace {

void SetpixelInView(benchmark::State& state) {
  BenchPlatform platform;
  Canvas canvas(52, 23, 622, 444, 1000, 1000);
  int i = 0;
  for (auto _ : state) {
    canvas.setpixel(i % 500, (i / 500) % 400, i & 15);
    i++;
  }
}
BENCHMARK(SetpixelInView);

void SetpixelOffView(benchmark::State& state) {
  BenchPlatform platform;
  Canvas canvas(52, 23, 622, 444, 2000, 2000);
  int i = 0;
  for (auto _ : state) {
    canvas.setpixel(600 + i % 1000, 500 + (i / 1000) % 1000, i & 15);
    i++;
  }
}
BENCHMARK(SetpixelOffView);

void DisplayFullView(benchmark::State& state) {
  BenchPlatform platform;
  Canvas canvas(52, 23, 622, 444, 1000, 1000);
  for (auto _ : state) canvas.display();
}
BENCHMARK(DisplayFullView)->Unit(benchmark::kMicrosecond);

void Line(benchmark::State& state) {
  BenchPlatform platform;
  Canvas canvas(52, 23, 622, 444, 1000, 1000);
  for (auto _ : state) canvas.line(60, 30, 600, 420, 4);
}
BENCHMARK(Line)->Unit(benchmark::kMicrosecond);

void Ellipse(benchmark::State& state) {
  BenchPlatform platform;
  Canvas canvas(52, 23, 622, 444, 1000, 1000);
  for (auto _ : state) canvas.ellipse(330, 230, 250, 180, 4);
}
BENCHMARK(Ellipse)->Unit(benchmark::kMicrosecond);

void Spiral(benchmark::State& state) {
  BenchPlatform platform;
  Canvas canvas(52, 23, 622, 444, 1000, 1000);
  for (auto _ : state) canvas.spiral(330, 230, 100, 1.5f, 4);
}
BENCHMARK(Spiral)->Unit(benchmark::kMicrosecond);

// One fill of a whole open 2000 x 2000 picture, alternating two colours.
void FillOpen(benchmark::State& state) {
  BenchPlatform platform;
  Canvas canvas(52, 23, 622, 444, 2000, 2000);
  int color = 4;
  for (auto _ : state) {
    canvas.fill(100, 100, color);
    color = color == 4 ? 2 : 4;
  }
  state.SetBytesProcessed(state.iterations() * int64_t{2000} * 2000);
}
BENCHMARK(FillOpen)->Unit(benchmark::kMillisecond);

// One fill of the spiral corridor of a 2000 x 2000 picture, the worst case of
// the sweeps: every ring of the corridor turns back vertically. Each fill
// starts from the unfilled picture.
void FillSpiral(benchmark::State& state) {
  BenchPlatform platform;
  Canvas canvas(52, 23, 622, 444, 2000, 2000);
  BenchInput input;
  makeinput("spiral", canvas.buffer()->data(), 2000, 2000, input);
  const std::vector<uint8_t> unfilled(canvas.buffer()->data(),
                                      canvas.buffer()->data() + size_t{2000} * 2000);
  for (auto _ : state) {
    canvas.fill(canvas.left + input.seedx, canvas.top + input.seedy, 4);
    state.PauseTiming();
    std::memcpy(canvas.buffer()->data(), unfilled.data(), unfilled.size());
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{2000} * 2000);
}
BENCHMARK(FillSpiral)->Unit(benchmark::kMillisecond);

// The fills of the whole-command comparison's open region, spiral corridor
// and spiral beside cut corridors at 8000 x 8000 and 16000 x 16000, without
// the reading and writing of the picture, so that the fills themselves can be
// set side by side and their growth with the pixels seen; the pattern is the
// picture's top-left 8 x 8 block. Each fill starts from the unfilled picture.
void FillInput(benchmark::State& state, const char* kind, bool pattern) {
  const auto side = static_cast<uint32_t>(state.range(0));
  BenchPlatform platform;
  Canvas canvas(52, 23, 622, 444, side, side);
  uint8_t* const bytes = canvas.buffer()->data();
  BenchInput input;
  makeinput(kind, bytes, side, side, input);
  canvas.selection = std::make_unique<Buffer>(8, 8);
  for (uint32_t y = 0; y < 8; y++) {
    std::memcpy(canvas.selection->data() + 8 * y, bytes + size_t{side} * y, 8);
  }
  const std::vector<uint8_t> unfilled(bytes, bytes + size_t{side} * side);
  for (auto _ : state) {
    const unsigned long x = canvas.left + input.seedx;
    const unsigned long y = canvas.top + input.seedy;
    if (pattern) {
      canvas.patternfill(x, y, 0);
    } else {
      canvas.fill(x, y, 4);
    }
    state.PauseTiming();
    std::memcpy(bytes, unfilled.data(), unfilled.size());
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{side} * side);
}
BENCHMARK_CAPTURE(FillInput, open, "open", false)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FillInput, spiral, "spiral", false)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FillInput, columns, "columns", false)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FillInput, open, "open", true)
    ->Name("PatternFillInput/open")
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FillInput, spiral, "spiral", true)
    ->Name("PatternFillInput/spiral")
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond);

void PresentFrame(benchmark::State& state) {
  BenchPlatform platform;
  static uint32_t frame[640 * 480];
  for (auto _ : state) {
    composeframe(frame);
    benchmark::DoNotOptimize(frame);
  }
}
BENCHMARK(PresentFrame)->Unit(benchmark::kMicrosecond);

// The frame of the main screen's areas with the picture in colours of its
// own and a menu open over the view.
void PresentFrameTwoPalettes(benchmark::State& state) {
  BenchPlatform platform;
  Palette colors = VGA_PALETTE;
  for (uint32_t& rgb : colors) rgb ^= 0xFFFFFF;
  setpicturepalette(colors);
  setpicturearea(PictureArea::VIEW, 52, 23, 622, 444);
  setpicturearea(PictureArea::COLOR_CELLS, 5, 31, 44, 190);
  setpicturearea(PictureArea::COLOR1, 11, 194, 18, 201, 1u << 0);
  setpicturearea(PictureArea::COLOR2, 31, 194, 38, 201, 1u << 15);
  const FrameCover menu(1, 22, 101, 22 + 20 * 7);
  static uint32_t frame[640 * 480];
  for (auto _ : state) {
    composeframe(frame);
    benchmark::DoNotOptimize(frame);
  }
}
BENCHMARK(PresentFrameTwoPalettes)->Unit(benchmark::kMicrosecond);

}  // namespace
