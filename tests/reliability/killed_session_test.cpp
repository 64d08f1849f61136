// A scripted session on a 4000 x 4000 picture, ended by SIGKILL at random
// moments of its steps, then the next start without a picture named: each
// time it shows the picture as the last completed step left it, which is
// the picture before the step that was under way (or, when the kill came
// just as a step ended, before the child could tell, the picture after that
// step). The session runs in a child process on the headless backend and
// tells the test, through a pipe, each step it completed. Midway the
// session saves the picture over a file with a second link, in place, which
// the next start leaves wholly as it was or wholly the picture.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/apptest.h"
#include "app/mainscreen.h"
#include "canvas/canvas.h"
#include "store/buffer.h"
#include "support/child.h"

namespace fs = std::filesystem;

namespace {

constexpr int SIDE = 4000;
// The sanitizer build runs each start several times slower: there fewer
// kills check its memory as well.
#ifdef __SANITIZE_ADDRESS__
constexpr int KILLS = 10;
#else
constexpr int KILLS = 50;
#endif

using Script = std::function<void(HeadlessBackend&)>;

// Cells of the colour box: red, and a colour of the second column.
constexpr int RED_X = 10;
constexpr int RED_Y = 80;
constexpr int THIRD_X = 30;
constexpr int THIRD_Y = 120;

HeadlessBackend& menuitem(HeadlessBackend& b, int menukey, int n) {
  b.key(menukey);
  for (int i = 0; i < n; ++i) b.extkey(KEY_DOWN);
  return b.key(KEY_ENTER).idle(10);
}

HeadlessBackend& drag(HeadlessBackend& b, int tool, int x0, int y0, int x1, int y1) {
  return AppTest::choosetool(b, tool).move(x0, y0).press().move(x1, y1).release().idle(10);
}

HeadlessBackend& fill(HeadlessBackend& b, int tool, int x, int y) {
  return AppTest::choosetool(b, tool).click(x, y).idle(10);
}

// The session's steps: tools, whole-picture commands that keep the old
// bytes, and the flips and INVERT COL, which keep none (their undo runs them
// again) and are taken back band by band when a kill cuts them short.
const struct {
  const char* name;
  Script play;
} STEPS[] = {
    {"a pencil stroke", [](HeadlessBackend& b) { drag(b, TOOL_PENCIL, 150, 150, 320, 300); }},
    {"a fill of a block", [](HeadlessBackend& b) { fill(b, TOOL_FILL, 200, 220); }},
    {"CLEAR ALL", [](HeadlessBackend& b) { menuitem(b, AppTest::IMAGEKEY, 1); }},
    {"a fill of the whole picture", [](HeadlessBackend& b) { fill(b, TOOL_FILL, 200, 220); }},
    {"a rectangle in another colour",
     [](HeadlessBackend& b) {
       b.click(RED_X, RED_Y).idle(10);
       drag(b, TOOL_RECTANGLE, 120, 120, 350, 250);
     }},
    {"FLIP HORIZ", [](HeadlessBackend& b) { menuitem(b, AppTest::IMAGEKEY, 2); }},
    {"a fill around it", [](HeadlessBackend& b) { fill(b, TOOL_FILL, 400, 400); }},
    {"INVERT COL", [](HeadlessBackend& b) { menuitem(b, AppTest::IMAGEKEY, 4); }},
    {"a line in a third colour",
     [](HeadlessBackend& b) {
       b.click(THIRD_X, THIRD_Y).idle(10);
       drag(b, TOOL_LINE, 110, 400, 380, 130);
     }},
    {"FLIP VERT", [](HeadlessBackend& b) { menuitem(b, AppTest::IMAGEKEY, 3); }},
    {"a spray", [](HeadlessBackend& b) { drag(b, TOOL_SPRAY, 200, 200, 260, 330); }},
};
constexpr int STEP_COUNT = sizeof STEPS / sizeof STEPS[0];
// After this step the picture is saved with SAVE AS over a file with a
// second link, which the save writes in place: a kill in its middle leaves
// that file wholly as it was or wholly the picture once the next start has
// repaired it.
constexpr int SAVED_AFTER = 4;
constexpr char LINKED[] = "linked.bmp";
constexpr char TWIN[] = "linked.twin";

// The picture of the main screen, as a number: FNV-1a over its size and
// its pixels, eight at a time.
uint64_t picturehash() {
  const Canvas* canvas = runningcanvas();
  if (canvas == nullptr) return 0;
  const Buffer& store = *canvas->buffer();
  uint64_t hash = 14695981039346656037ULL;
  const auto mix = [&hash](uint64_t word) { hash = (hash ^ word) * 1099511628211ULL; };
  mix(uint64_t{store.width} << 32 | store.height);
  const uint8_t* pixels = store.data();
  const size_t n = size_t{store.width} * store.height;
  size_t i = 0;
  for (uint64_t word = 0; i + sizeof word <= n; i += sizeof word) {
    std::memcpy(&word, pixels + i, sizeof word);
    mix(word);
  }
  for (; i < n; ++i) mix(pixels[i]);
  return hash;
}

// What a child tells the test: the number of a step it completed (0 once
// the picture is open), with the picture's hash after it.
struct Report {
  int32_t step;
  uint64_t hash;
};

// Runs the program in a child on `picture` (none for an empty name), past
// the logo, then `script`; the child's process id.
pid_t runchild(const std::string& picture, const Script& script) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The program's lines on the standard error (the session kept) are not
  // the test's.
  if (!freopen("/dev/null", "w", stderr)) std::_Exit(5);
  HeadlessBackend b;
  startplatform(&b);
  DiskBuffer::resetcounters();
  b.key(' ');
  script(b);
  std::_Exit(pixramain(picture) == 0 && b.finished() ? 0 : 3);
}

void report(int fd, int step, bool hashed) {
  const Report r{step, hashed ? picturehash() : 0};
  if (write(fd, &r, sizeof r) != sizeof r) std::_Exit(6);
}

// The session: the picture open, each step, EXIT; a report after each, with
// the picture's hash when `hashed`.
Script session(int fd, bool hashed) {
  return [fd, hashed](HeadlessBackend& b) {
    b.idle(10).check([fd, hashed] { report(fd, 0, hashed); });
    for (int i = 0; i < STEP_COUNT; ++i) {
      STEPS[i].play(b);
      b.check([fd, hashed, i] { report(fd, i + 1, hashed); });
      if (i + 1 == SAVED_AFTER) {
        menuitem(b, AppTest::FILEKEY, 4).key(8).key(8).key(8).type(LINKED).key(KEY_ENTER);
        b.idle(10);
      }
    }
    b.click(625, 10);
  };
}

class KilledSession : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    writepicture(picture, SIDE, SIDE, [](int x, int y) { return (x / 97 + 3 * (y / 61)) % 16; });
    writepicture(LINKED, 8, 8, [](int x, int y) { return (x + y) % 16; });
    linkedold = contents(LINKED);
  }

  // The file the session saves over, as it was, with its second link.
  void linkedfile() {
    fs::remove(LINKED);
    fs::remove(TWIN);
    writefile(LINKED, linkedold);
    fs::create_hard_link(LINKED, TWIN);
  }
  void TearDown() override { unsetenv("XDG_STATE_HOME"); }

  // The session run to its end: the hash after each step, and the time from
  // the open picture to the last step's end.
  std::vector<uint64_t> reference(std::chrono::microseconds& steps) {
    TestPipe pipe;
    const pid_t pid = runchild(picture, [&pipe](HeadlessBackend& b) {
      pipe.writer();
      session(pipe.writefd(), true)(b);
    });
    ChildGuard child(pid);
    pipe.reader();
    std::vector<uint64_t> hashes;
    std::chrono::steady_clock::time_point opened;
    for (Report r; read(pipe.readfd(), &r, sizeof r) == sizeof r;) {
      if (r.step == 0) opened = std::chrono::steady_clock::now();
      if (r.step != static_cast<int>(hashes.size())) break;
      hashes.push_back(r.hash);
    }
    steps = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                  opened);
    EXPECT_EQ(child.wait(), 0);
    return hashes;
  }

  // The next start without a picture named: the hash of the picture it
  // shows, and whether it says that the session was restored.
  uint64_t restored(bool& said) {
    TestPipe pipe;
    const pid_t pid = runchild("", [&pipe](HeadlessBackend& b) {
      pipe.writer();
      b.idle(10).check([&pipe] {
        const Report r{statusis("SESSION RESTORED") ? 1 : 0, picturehash()};
        if (write(pipe.writefd(), &r, sizeof r) != sizeof r) std::_Exit(6);
      });
      b.click(625, 10);
    });
    ChildGuard child(pid);
    pipe.reader();
    Report r{0, 0};
    const bool got = read(pipe.readfd(), &r, sizeof r) == sizeof r;
    EXPECT_TRUE(got) << "the next start did not show its picture";
    child.wait();
    said = r.step == 1;
    return r.hash;
  }

  // Nothing of a run is left for the next: no session, no swap file.
  void clear() {
    fs::remove_all(state);
    for (const auto& entry : fs::directory_iterator(".")) {
      const std::string name = entry.path().filename();
      if (name.starts_with("Pixra")) fs::remove(entry.path());
    }
  }

  std::string state = dir.path() + "/state";
  std::string linkedold;
  std::string picture = dir.path() + "/big.bmp";
};

TEST_F(KilledSession, EachKillComesBackAsTheLastCompletedStepLeftThePicture) {
  std::chrono::microseconds span{};
  linkedfile();
  const std::vector<uint64_t> after = reference(span);
  const std::string linkednew = contents(LINKED);
  EXPECT_EQ(linkednew.size(), 118u + size_t{SIDE} * SIDE / 2) << "the picture was saved";
  ASSERT_EQ(after.size(), static_cast<size_t>(STEP_COUNT + 1));
  for (int i = 0; i < STEP_COUNT; ++i) EXPECT_NE(after[i], after[i + 1]) << STEPS[i].name;
  clear();
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int exact = 0;
  int cuts = 0;
  for (int kill = 0; kill < KILLS; ++kill) {
    const auto delay = std::chrono::microseconds(
        std::uniform_int_distribution<long>(0, span.count() * 11 / 10)(random));
    linkedfile();
    TestPipe pipe;
    const pid_t pid = runchild(picture, [&pipe](HeadlessBackend& b) {
      pipe.writer();
      session(pipe.writefd(), false)(b);
    });
    ChildGuard child(pid);
    pipe.reader();
    Report r{-1, 0};
    ASSERT_EQ(read(pipe.readfd(), &r, sizeof r), static_cast<ssize_t>(sizeof r));
    usleep(static_cast<useconds_t>(delay.count()));
    ::kill(pid, SIGKILL);
    child.wait();
    int done = r.step;
    while (read(pipe.readfd(), &r, sizeof r) == sizeof r) done = r.step;
    const fs::path records = state + "/pixra/saves";
    const bool cut = fs::exists(records) && !fs::is_empty(records);
    bool said = false;
    const uint64_t shown = restored(said);
    int matches = -1;
    for (int i = 0; i <= STEP_COUNT; ++i) {
      if (after[i] == shown) matches = i;
    }
    const std::string under = done < STEP_COUNT ? STEPS[done].name : "none";
    EXPECT_TRUE(matches == done || matches == done + 1)
        << "killed " << delay.count() << " us after the picture opened, " << done
        << " steps done, the step under way " << under << ": the next start shows "
        << (matches >= 0 ? "the picture after step " + std::to_string(matches)
                         : std::string("a picture the session never had"));
    EXPECT_TRUE(said) << "the next start did not say that it restored the session";
    const std::string saved = contents(LINKED);
    EXPECT_TRUE(saved == linkedold || saved == linkednew)
        << "killed " << delay.count() << " us after the picture opened: " << LINKED
        << " is neither the file it was nor the picture saved";
    EXPECT_TRUE(contents(TWIN) == saved);
    EXPECT_TRUE(!fs::exists(records) || fs::is_empty(records)) << "a record of a save is left";
    exact += matches == done ? 1 : 0;
    cuts += cut ? 1 : 0;
    clear();
  }
  std::printf(
      "[          ] %d kills over %ld ms of steps: %d showed the last step told, %d cut the "
      "save short\n",
      KILLS, static_cast<long>(span.count() / 1000), exact, cuts);
}

}  // namespace
