// The undo history: undo and redo of a dot and of whole-picture steps on a
// 16000 x 16000 picture beside the steps themselves, of the steps that
// replace the picture's store at 16000 and 32000, the cost of recording at
// 8000 x 8000, and what 1,000 pencil strokes keep on disk and in memory.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "canvas/canvas.h"
#include "micro_support.h"
#include "store/buffer.h"
#include "store/history.h"

namespace {

constexpr int LARGE = 16000;
constexpr int MEDIUM = 8000;

// The process's anonymous resident memory, in bytes.
double anonbytes() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "RssAnon: %ld kB", &kb) == 1) break;
  }
  std::fclose(status);
  return static_cast<double>(kb) * 1024;
}

// A step of the canvas's picture and selection, and its undo and redo.
void begin(History& h, Canvas& c) {
  h.begin(c.buffer(), c.selection.get(), "STEP");
}
void end(History& h, Canvas& c) {
  h.end(c.buffer(), c.selection.get());
}
History::Outcome travel(History& h, Canvas& c, bool forward) {
  History::Outcome done;
  c.document.exchange([&](std::unique_ptr<Buffer>& picture) {
    done = forward ? h.redo(picture, c.selection) : h.undo(picture, c.selection);
  });
  return done;
}

void dot(Canvas& c, int i) {
  c.setpixel(100 + i % 300, 100, i % 2 == 0 ? 0 : 4);
}

// Undo and redo of one dot, the step recorded untimed before each pair.
void UndoRedoDot(benchmark::State& state) {
  BenchPlatform platform;
  Canvas c(52, 23, 622, 444, LARGE, LARGE);
  History h;
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    begin(h, c);
    dot(c, i++);
    end(h, c);
    state.ResumeTiming();
    travel(h, c, false);
    travel(h, c, true);
  }
}
BENCHMARK(UndoRedoDot)->Name("History/undo+redo dot 16000")->Unit(benchmark::kMicrosecond);

// The median of `times`.
double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

double since(std::chrono::steady_clock::time_point& from) {
  const auto now = std::chrono::steady_clock::now();
  const double ms = std::chrono::duration<double, std::milli>(now - from).count();
  from = now;
  return ms;
}

// A whole-picture step at 16000 x 16000 with its recording, its undo and its
// redo, one after the other in each of nine runs: the medians of each, and
// of the undo's and the redo's times over the step's. The fill paints the
// whole white or black picture in the other colour.
// With `writtenback` the files are written to the disk between the step and
// its undo, as the system does by itself about half a minute after a change.
template <int which, bool writtenback = false>
void Whole(benchmark::State& state) {
  BenchPlatform platform;
  Canvas c(52, 23, 622, 444, LARGE, LARGE);
  History h;
  c.guard = &h;
  int colour = 0;
  std::vector<double> step;
  std::vector<double> undo;
  std::vector<double> redo;
  for (auto _ : state) {
    auto at = std::chrono::steady_clock::now();
    if (which == 2) {
      c.inverthoriz();
      h.exact(1);
    } else {
      begin(h, c);
      if (which == 0) {
        c.fill(100, 100, colour);
        colour = 15 - colour;
      } else {
        c.clear();
      }
      end(h, c);
    }
    step.push_back(since(at));
    if (writtenback) {
      const int dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      syncfs(dir);
      close(dir);
      at = std::chrono::steady_clock::now();
    }
    const History::Outcome done = travel(h, c, false);
    if (done.operation != 0) c.inverthoriz();
    undo.push_back(since(at));
    travel(h, c, true);
    if (done.operation != 0) c.inverthoriz();
    redo.push_back(since(at));
  }
  state.counters["step_ms"] = median(step);
  state.counters["undo_ms"] = median(undo);
  state.counters["redo_ms"] = median(redo);
  state.counters["undo_x"] = median(undo) / median(step);
  state.counters["redo_x"] = median(redo) / median(step);
}
BENCHMARK(Whole<0>)->Name("History/fill 16000")->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(Whole<0, true>)
    ->Name("History/fill 16000 written back")
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Whole<1>)->Name("History/clear 16000")->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(Whole<2>)->Name("History/fliph 16000")->Iterations(9)->Unit(benchmark::kMillisecond);

// A step that replaces the picture's store, recorded untimed: STRETCH of
// 16000 x 16000 (0), SHRINK of 32000 x 32000 (1), and a resize of 16000 x
// 16000 by one column (2). Its first undo and redo are timed, each on its own as a
// counter.
template <int which>
void Replaced(benchmark::State& state) {
  BenchPlatform platform;
  const int side = which == 1 ? 2 * LARGE : LARGE;
  Canvas c(52, 23, 622, 444, side, side);
  double undone = 0;
  double redone = 0;
  for (auto _ : state) {
    state.PauseTiming();
    History h;
    begin(h, c);
    if (which == 0) {
      c.stretch();
    } else if (which == 1) {
      c.shrink();
    } else {
      c.reset(static_cast<unsigned long>(side) + 1, static_cast<unsigned long>(side));
    }
    end(h, c);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    travel(h, c, false);
    const auto middle = std::chrono::steady_clock::now();
    travel(h, c, true);
    const auto end = std::chrono::steady_clock::now();
    undone += std::chrono::duration<double, std::milli>(middle - start).count();
    redone += std::chrono::duration<double, std::milli>(end - middle).count();
    state.PauseTiming();
    // The picture of the side it had, for the next step.
    travel(h, c, false);
    state.ResumeTiming();
  }
  state.counters["undo_ms"] = undone / static_cast<double>(state.iterations());
  state.counters["redo_ms"] = redone / static_cast<double>(state.iterations());
}
BENCHMARK(Replaced<0>)->Name("History/stretch 16000")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Replaced<1>)->Name("History/shrink 32000")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Replaced<2>)->Name("History/resize 16000")->Iterations(3)->Unit(benchmark::kMillisecond);

// Steps at 8000 x 8000 without a history (0) and recorded (1): a fill of
// the whole picture, CLEAR ALL, OVERLAY, a line across the view and SHRINK
// with STRETCH, untimed, to bring the size back.
template <int which>
void Recorded(benchmark::State& state) {
  BenchPlatform platform;
  Canvas c(52, 23, 622, 444, MEDIUM, MEDIUM);
  c.selection = std::make_unique<Buffer>(7, 5);
  History h;
  const bool record = state.range(0) == 1;
  int colour = 0;
  for (auto _ : state) {
    if (record) begin(h, c);
    switch (which) {
      case 0:
        c.fill(100, 100, colour);
        colour = 15 - colour;
        break;
      case 1:
        c.clear();
        break;
      case 2:
        c.merge();
        break;
      case 3:
        c.line(53, 24, 600, 400, colour);
        colour = 15 - colour;
        break;
      default:
        c.shrink();
        break;
    }
    if (record) end(h, c);
    // Each step is timed on its own with a history file given back, as the
    // first step of a session, without the writeback of earlier ones.
    state.PauseTiming();
    if (which == 4) c.stretch();
    h.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(Recorded<0>)->Name("Recorded/fill 8000")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Recorded<1>)->Name("Recorded/clear 8000")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Recorded<2>)
    ->Name("Recorded/overlay 8000")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Recorded<3>)->Name("Recorded/line 8000")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(Recorded<4>)->Name("Recorded/shrink 8000")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 1,000 pencil strokes of ten segments each, anywhere on a 16000 x 16000
// picture: the history's bytes on disk beside the pixels the strokes changed
// and the 16 x 16 tiles they touched, and the anonymous memory.
void Strokes(benchmark::State& state) {
  BenchPlatform platform;
  Canvas c(52, 23, 622, 444, LARGE, LARGE);
  const double before = anonbytes();
  for (auto _ : state) {
    History h;
    std::mt19937 rng(1);
    std::set<std::pair<uint32_t, uint32_t>> tiles;
    double changed = 0;
    for (int s = 0; s < 1000; s++) {
      c.xbegin = rng() % (LARGE - 600);
      c.ybegin = rng() % (LARGE - 450);
      begin(h, c);
      int x = 52 + static_cast<int>(rng() % 570);
      int y = 23 + static_cast<int>(rng() % 421);
      for (int k = 0; k < 10; k++) {
        const int nx = std::clamp(x + static_cast<int>(rng() % 61) - 30, 52, 621);
        const int ny = std::clamp(y + static_cast<int>(rng() % 61) - 30, 23, 443);
        c.line(x, y, nx, ny, 0);
        x = nx;
        y = ny;
      }
      end(h, c);
    }
    state.PauseTiming();
    const uint8_t* bytes = c.buffer()->data();
    for (uint32_t r = 0; r < LARGE; r++) {
      const uint8_t* row = bytes + static_cast<size_t>(r) * LARGE;
      for (const uint8_t* at = row;
           (at = static_cast<const uint8_t*>(std::memchr(at, 0, LARGE - (at - row)))) != nullptr;
           at++) {
        changed++;
        tiles.insert({r / 16, static_cast<uint32_t>(at - row) / 16});
        if (at + 1 == row + LARGE) break;
      }
    }
    state.counters["history_MB"] = static_cast<double>(h.footprint()) / 1e6;
    state.counters["changed_MB"] = changed / 1e6;
    state.counters["tiles_MB"] = static_cast<double>(tiles.size()) * 256 / 1e6;
    state.counters["anon_MB"] = (anonbytes() - before) / 1e6;
    std::memset(c.buffer()->data(), 15, static_cast<size_t>(LARGE) * LARGE);
    state.ResumeTiming();
  }
}
BENCHMARK(Strokes)
    ->Name("History/1000 strokes 16000")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
