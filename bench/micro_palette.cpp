// The picture's colours: a recolouring (a colour edited, or a loaded palette
// that keeps the values) and its undo and redo, each to its presented frame,
// at picture sides from 400 to 16000, where only colours change; and the
// remapping of every pixel to the nearest colours of a new palette at
// 16000 x 16000, with the colours meeting or not, beside INVERT COL run as
// its menu command, and their undo.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/mainloop.h"
#include "app/mainscreen_layout.h"
#include "app/menus.h"
#include "app/palettesteps.h"
#include "micro_support.h"
#include "platform/frame.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "store/buffer.h"

namespace {

constexpr int LARGE = 16000;

void picture(MainScreen& s, int side) {
  s.canvas.document.replace(std::make_unique<Buffer>(side, side));
  uint8_t* bytes = s.canvas.buffer()->data();
  const size_t count = static_cast<size_t>(side) * side;
  for (size_t i = 0; i < count; i++) bytes[i] = (i / 7 + i / side) & 15;
}

Palette complemented() {
  Palette colors = VGA_PALETTE;
  for (uint32_t& rgb : colors) rgb ^= 0xFFFFFF;
  return colors;
}

// The VGA colours in reverse order: every value goes to one of its own.
Palette reversed() {
  Palette colors;
  for (int v = 0; v < 16; v++) colors[v] = VGA_PALETTE[15 - v];
  return colors;
}

// Two colours: the values meet, and the history keeps the old bytes.
Palette twocolors() {
  Palette colors;
  for (int v = 0; v < 16; v++) colors[v] = v < 8 ? 0x000000 : 0xFFFFFF;
  return colors;
}

void undoorredo(MainScreen& s, bool redo) {
  LoopState st;
  st.typed = redo ? KEY_CTRL_Y : KEY_CTRL_Z;
  undokeys(s, st);
}

struct Session {
  BenchPlatform platform;
  MainScreen s;
  std::vector<uint32_t> frame = std::vector<uint32_t>(SCREEN_WIDTH * SCREEN_HEIGHT);
  explicit Session(int side) {
    picture(s, side);
    s.scrollh = makescrollh(s.canvas);
    s.scrollv = makescrollv(s.canvas);
    // The parts of the screen that show the picture's colours, as the main
    // screen and its colour box register them.
    setpicturearea(PictureArea::VIEW, s.canvas.left, s.canvas.top, s.canvas.right, s.canvas.bottom);
    s.colorbox.display();
    s.canvas.display();
  }
  void present() { composeframe(frame.data()); }
};

// A recolouring step to its frame, the colours changing back and forth.
void Recolour(benchmark::State& state) {
  Session run(static_cast<int>(state.range(0)));
  bool other = true;
  for (auto _ : state) {
    recolorpicture(run.s, other ? complemented() : VGA_PALETTE, "COLOUR");
    run.present();
    other = !other;
  }
}
BENCHMARK(Recolour)->Arg(400)->Arg(4000)->Arg(LARGE)->Unit(benchmark::kMicrosecond);

// Its undo and redo in turn, each to its frame.
void RecolourUndo(benchmark::State& state) {
  Session run(static_cast<int>(state.range(0)));
  recolorpicture(run.s, complemented(), "COLOUR");
  bool redo = false;
  for (auto _ : state) {
    undoorredo(run.s, redo);
    run.present();
    redo = !redo;
  }
}
BENCHMARK(RecolourUndo)->Arg(400)->Arg(4000)->Arg(LARGE)->Unit(benchmark::kMicrosecond);

// INVERT COL as its menu command (an exact step), to its frame.
void InvertCol(benchmark::State& state) {
  Session run(LARGE);
  for (auto _ : state) {
    LoopState st;
    st.ch = IMAGE_COMMANDS + 4;
    runcommand(run.s, st);
    run.present();
  }
}
BENCHMARK(InvertCol)->Unit(benchmark::kMillisecond);

// A remapping step to its frame; undone, untimed, after each.
void Remap(benchmark::State& state) {
  Session run(LARGE);
  const Palette colors = state.range(0) == 0 ? reversed() : twocolors();
  for (auto _ : state) {
    remappicture(run.s, colors, "PALETTE");
    run.present();
    state.PauseTiming();
    undoorredo(run.s, false);
    state.ResumeTiming();
  }
  state.SetLabel(state.range(0) == 0 ? "values of their own" : "values meet");
}
BENCHMARK(Remap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Its undo and redo in turn, each to its frame.
void RemapUndo(benchmark::State& state) {
  Session run(LARGE);
  remappicture(run.s, state.range(0) == 0 ? reversed() : twocolors(), "PALETTE");
  bool redo = false;
  for (auto _ : state) {
    undoorredo(run.s, redo);
    run.present();
    redo = !redo;
  }
  state.SetLabel(state.range(0) == 0 ? "values of their own" : "values meet");
}
BENCHMARK(RemapUndo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A frame of the view at 8x, its grid marked to stand out, in colours of the
// picture's own, beside the same frame at 1x, where nothing is marked.
void PresentMarked(benchmark::State& state) {
  Session run(LARGE);
  setpicturepalette(complemented());
  run.s.canvas.magnify = static_cast<int>(state.range(0));
  run.s.canvas.display();
  for (auto _ : state) run.present();
}
BENCHMARK(PresentMarked)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
