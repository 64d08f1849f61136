// Sessions: what keeping a 16000 x 16000 session costs at the ending (its
// files moved into the state directory on the same file system), what a new
// record costs when the picture's store is replaced (written and synced with
// its directory), and what the check for a change costs at each step's end.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "canvas/canvas.h"
#include "micro_support.h"
#include "session/keptsessions.h"
#include "session/session.h"
#include "store/buffer.h"
#include "store/diskbuffer.h"
#include "store/history.h"

namespace {

constexpr int LARGE = 16000;

// A state directory beside the swap files, on their file system.
class BenchState {
 public:
  BenchState() : path_(std::filesystem::absolute("bench-state").string()) {
    std::filesystem::remove_all(path_);
    setenv("XDG_STATE_HOME", path_.c_str(), 1);
  }
  ~BenchState() {
    std::filesystem::remove_all(path_);
    unsetenv("XDG_STATE_HOME");
  }
  BenchState(const BenchState&) = delete;
  BenchState& operator=(const BenchState&) = delete;

 private:
  std::string path_;
};

// The record of the canvas's picture and the history's file.
SessionRecord recordof(const Canvas& c, const History& h, const std::string& name) {
  SessionRecord r;
  r.name = name;
  r.width = c.width();
  r.height = c.height();
  r.changed = true;
  r.dir = rundirectory();
  r.picture = c.buffer()->diskbuffer->diskbuf;
  r.history = h.filename();
  r.files = runfiles();
  return r;
}

// The ending of a session whose 16000 x 16000 picture has a dot drawn in
// it: the swap files and the history file renamed into its folder.
void Keep(benchmark::State& state) {
  BenchPlatform platform;
  const BenchState home;
  for (auto _ : state) {
    state.PauseTiming();
    beginsession();
    {
      Canvas c(52, 23, 622, 444, LARGE, LARGE);
      History h;
      h.begin(c.buffer(), c.selection.get(), "PENCIL");
      c.setpixel(100, 100, 0);
      h.end(c.buffer(), c.selection.get());
      recordsession(recordof(c, h, "noname.bmp"));
      state.ResumeTiming();
      keepsession();
      state.PauseTiming();
    }
    for (const KeptSession& k : keptsessions()) removesession(k.id);
    state.ResumeTiming();
  }
}
BENCHMARK(Keep)->Name("Session/keep 16000")->Iterations(9)->Unit(benchmark::kMillisecond);

// A record written anew, as when the picture's store is replaced, and the
// check that finds nothing new to write, as at every step's end.
template <bool changes>
void Record(benchmark::State& state) {
  BenchPlatform platform;
  const BenchState home;
  beginsession();
  {
    Canvas c(52, 23, 622, 444, 400, 400);
    History h;
    int i = 0;
    for (auto _ : state) {
      recordsession(recordof(c, h, changes ? "noname" + std::to_string(i++) + ".bmp" : "a.bmp"));
    }
  }
  recordsession({});
  keepsession();
}
BENCHMARK(Record<true>)->Name("Session/record written")->Unit(benchmark::kMicrosecond);
BENCHMARK(Record<false>)->Name("Session/record unchanged")->Unit(benchmark::kMicrosecond);

}  // namespace
