#include "app/program.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/startup.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "store/diskbuffer.h"
#include "support/testsupport.h"

namespace {

using Pixels = std::vector<uint8_t>;

Pixels screenpixels() {
  const uint8_t* first = &screen().pixels[0][0];
  return Pixels(first, first + SCREEN_WIDTH * SCREEN_HEIGHT);
}

void putscreen(const Pixels& pixels) {
  std::copy(pixels.begin(), pixels.end(), &screen().pixels[0][0]);
  ++screen().version;
}

int differences(const Pixels& a, const Pixels& b) {
  int count = 0;
  for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
  return count;
}

// The logo screen as start-up leaves it, drawn on a backend of its own.
Pixels logoscreen() {
  HeadlessBackend backend;
  startplatform(&backend);
  int driver = 9, mode = 2;
  initgraph(&driver, &mode, "pxrbmp");
  initialise();
  const Pixels logo = screenpixels();
  deinitialise();
  closegraph();
  return logo;
}

// Keeps every presented frame, so that a test can see an animation.
class RecordingBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void present(const uint32_t* rgb) override {
    frames.emplace_back(rgb, rgb + SCREEN_WIDTH * SCREEN_HEIGHT);
    HeadlessBackend::present(rgb);
  }
  bool showsframes() const override { return true; }
  std::vector<std::vector<uint32_t>> frames;
};

// The radius of the black disc at the centre of a frame drawn over white:
// the black run to the right of the centre, checked to be as long upwards,
// leftwards and downwards; -1 when the frame holds no such disc.
int discradius(const std::vector<uint32_t>& frame) {
  const auto black = [&](int x, int y) { return frame[y * SCREEN_WIDTH + x] == 0; };
  int r = -1;
  while (320 + r + 1 < SCREEN_WIDTH && black(320 + r + 1, 240)) ++r;
  if (r < 0 || black(320 - r - 1, 240) || !black(320 - r, 240)) return -1;
  if (black(320, 240 - r - 1) || !black(320, 240 - r)) return -1;
  if (black(320, 240 + r + 1) || !black(320, 240 + r)) return -1;
  return r;
}

// A failed expectation inside a death test stays in the child process, so the
// checks of a run that ends the process report through its exit status.
void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "failed: %s\n", what);
  std::_Exit(2);
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DiskBuffer::resetcounters();
    logo = logoscreen();
  }
  TempDir dir;
  Pixels logo;
};

TEST_F(ProgramTest, ShowsTheLogoUntilAKeyThenWipesClearsAndRunsTheLoopUntilTheWindowCloses) {
  EXPECT_EXIT(
      {
        RecordingBackend backend;
        startplatform(&backend);
        uint64_t pollsatclear = 0;
        std::unique_ptr<DiskBuffer> store;
        backend
            .check([&] {
              require(differences(screenpixels(), logo) == 0, "the logo screen waits for a key");
            })
            .idle(50)
            .check([&] {
              require(differences(screenpixels(), logo) == 0, "the logo stays without a key");
              // A white screen makes every disc of the wipe visible.
              putscreen(Pixels(SCREEN_WIDTH * SCREEN_HEIGHT, 15));
              backend.frames.clear();
            })
            .key(' ')
            .check([&] {
              std::vector<int> radii;
              for (const auto& frame : backend.frames) {
                const int r = discradius(frame);
                if (r >= 0) radii.push_back(r);
              }
              require(radii.size() >= 10, "the wipe is presented as it grows");
              for (size_t i = 1; i < radii.size(); ++i) {
                require(radii[i] > radii[i - 1], "each presented disc is larger");
              }
              require(radii.back() <= 199 && radii.back() >= 199 - 16,
                      "the discs grow to a radius of 199");
              require(screenmatches("mainscreen"),
                      "the main screen is drawn on the cleared screen after the wipe");
              pollsatclear = backend.polls();
            })
            .idle(20)
            .check([&] {
              require(backend.polls() > pollsatclear + 20, "the main loop keeps polling");
              // A live picture store, as the main screen holds one, that only
              // the way out by the window's close button can remove.
              const size_t before = swapfiles().size();
              store = std::make_unique<DiskBuffer>(1000);
              require(swapfiles().size() == before + 1, "the store has its swap file");
            })
            .closewindow();
        pixramain();
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(swapfiles().empty());
}

TEST_F(ProgramTest, WithoutAMouseShowsTheFailureOverTheLogoAndEndsAfterOneKey) {
  putscreen(logo);
  outtextxy(0, 0, "Mouse Initialisation Failed");
  outtextxy(0, 10, "Press any key to exit");
  const Pixels failure = screenpixels();
  ASSERT_GT(differences(failure, logo), 0);

  RecordingBackend backend(false);
  startplatform(&backend);
  int shown = -1;
  backend.check([&] { shown = differences(screenpixels(), failure); }).key('x');
  EXPECT_EQ(pixramain(), 1);
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(backend.finished());
  EXPECT_EQ(differences(screenpixels(), failure), 0) << "the wipe never ran";
  EXPECT_TRUE(swapfiles().empty());
}

TEST_F(ProgramTest, ASigtermLeavesNoSwapFile) {
  EXPECT_EXIT(
      {
        HeadlessBackend backend;
        startplatform(&backend);
        std::unique_ptr<DiskBuffer> store;
        backend.key(' ')
            .check([&] {
              const size_t before = swapfiles().size();
              store = std::make_unique<DiskBuffer>(1000);
              require(swapfiles().size() == before + 1, "the store has its swap file");
              raise(SIGTERM);
            })
            .closewindow();
        pixramain();
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_TRUE(swapfiles().empty());
}

}  // namespace
