#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "device/mouse.h"
#include "dialogs/filechooser.h"
#include "dialogs/filepaths.h"
#include "platform/dirsearch.h"
#include "platform/input.h"
#include "platform/keyboard.h"
#include "support/testsupport.h"

// Moving the file chooser's list by the page keys and the wheel: a page is
// the ten rows, Home and End go to the ends, a wheel notch is three rows.

namespace {

constexpr int L = 150;
constexpr int T = 100;
constexpr int ROWX = L + 60;

int rowy(int n) {
  return T + 39 + 14 * n;
}

std::string entry(int i) {
  return (i < 10 ? "F0" : "F") + std::to_string(i) + ".BMP";
}

class FileChooserPagingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 1; i <= 25; ++i) std::ofstream(entry(i));
  }

  // The entry of row `row` after `steps` were given to a fresh chooser.
  std::string after(const std::function<void(HeadlessBackend&)>& steps, int row) {
    HeadlessBackend backend;
    startplatform(&backend);
    initmouse();
    showmouse();
    CURDIR = currentdir();
    steps(backend);
    backend.click(ROWX, rowy(row));
    const std::string chosen = getfilename(L, T, "OPEN");
    EXPECT_TRUE(backend.finished());
    return chosen.substr(chosen.find_last_of('/') + 1);
  }

  TempDir dir;
};

TEST_F(FileChooserPagingTest, PageKeysAndTheWheelMoveTheList) {
  using Steps = std::function<void(HeadlessBackend&)>;
  const auto keys = [](std::vector<int> scans) {
    return Steps([scans](HeadlessBackend& b) {
      for (const int scan : scans) b.extkey(scan);
    });
  };
  const auto wheel = [](std::vector<int> notches) {
    return Steps([notches](HeadlessBackend& b) {
      for (const int n : notches) b.wheel(n);
    });
  };
  const struct {
    const char* name;
    Steps steps;
    int first;  // the entry in row 0
  } cases[] = {
      {"page down", keys({KEY_PAGEDOWN}), 11},
      {"two pages down stop at the last full page", keys({KEY_PAGEDOWN, KEY_PAGEDOWN}), 16},
      {"page up from there", keys({KEY_PAGEDOWN, KEY_PAGEDOWN, KEY_PAGEUP}), 6},
      {"page up at the top", keys({KEY_PAGEUP}), 1},
      {"end", keys({KEY_END}), 16},
      {"home after end", keys({KEY_END, KEY_HOME}), 1},
      {"a notch toward the user", wheel({-1}), 4},
      {"and back", wheel({-1, 1}), 1},
      {"many notches", wheel({-40}), 16},
      {"up at the top", wheel({5}), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(after(c.steps, 0), entry(c.first));
    EXPECT_EQ(after(c.steps, 9), entry(std::min(c.first + 9, 25)));
  }
}

TEST_F(FileChooserPagingTest, OtherExtendedKeysStillTypeTheirLetter) {
  // The up arrow's second code is the letter H, typed into the field.
  HeadlessBackend backend;
  startplatform(&backend);
  initmouse();
  CURDIR = currentdir();
  for (int i = 0; i < 3; ++i) backend.key(KEY_BACKSPACE);
  backend.extkey(KEY_PAGEDOWN).extkey(KEY_UP).key(KEY_ENTER);
  EXPECT_EQ(getfilename(L, T, "OPEN"), CURDIR + "/H");
}

TEST_F(FileChooserPagingTest, EndReachesTheLastOfThousandsAtOnce) {
  for (int i = 26; i <= 3000; ++i) std::ofstream("G" + std::to_string(10000 + i));
  EXPECT_EQ(after([](HeadlessBackend& b) { b.extkey(KEY_END); }, 9), "G13000");
}

}  // namespace
