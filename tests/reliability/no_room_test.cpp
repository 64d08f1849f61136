// Commands and tools that need a new store when neither the disk nor the
// memory has room for it: each is refused with a message, and the picture,
// its size, its scroll position and the selection stay as they were, the
// program running on.

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/apptest.h"
#include "platform/keyboard.h"
#include "platform/pointer.h"
#include "support/roomlimit.h"

namespace {

// More than a message box needs, less than any store below.
constexpr size_t MARGIN = 64 * 1024;

std::vector<uint8_t> abovestatusbar() {
  const uint8_t* first = &screen().pixels[0][0];
  return {first, first + 463 * SCREEN_WIDTH};
}

struct Case {
  const char* name;
  // On a 1400 x 1000 picture scrolled right and down, else on the start one.
  bool large;
  // The user's steps that need the store, up to the box that refuses it.
  std::function<void(HeadlessBackend&)> act;
  const char* status;
  const char* info;
};

void edititem(HeadlessBackend& b, int n) {
  b.key(AppTest::EDITKEY).idle(10);
  for (int i = 0; i < n; ++i) b.extkey(KEY_DOWN);
  b.key(KEY_ENTER);
}

const Case CASES[] = {
    {"Stretch", true, [](HeadlessBackend& b) { edititem(b, 3); },
     "!!ERROR - NOT ENOUGH MEMORY OR DISK FOR THE PICTURE!!",
     "Main Image (1400*1000*16) Selection(30*20*16)"},
    {"Shrink", true, [](HeadlessBackend& b) { edititem(b, 4); },
     "!!ERROR - NOT ENOUGH MEMORY OR DISK FOR THE PICTURE!!",
     "Main Image (1400*1000*16) Selection(30*20*16)"},
    // A cut with the right button: nothing is cut when the copy has no room.
    {"Selection", true,
     [](HeadlessBackend& b) { b.move(60, 40).press(2).move(360, 340).release(); },
     "!!ERROR - NOT ENOUGH MEMORY OR DISK FOR THE SELECTION!!",
     "Main Image (1400*1000*16) Selection(30*20*16)"},
    {"Resize", false,
     [](HeadlessBackend& b) {
       b.move(452, 423).idle(10).press().idle(10).move(600, 440).release();
     },
     "!!ERROR - NOT ENOUGH MEMORY OR DISK FOR THE PICTURE!!",
     "Main Image (400*400*16) Selection(30*20*16)"},
    {"Open", false,
     [](HeadlessBackend& b) {
       b.key(AppTest::FILEKEY)
           .idle(10)
           .key('o')
           .key(8)
           .key(8)
           .key(8)
           .type("huge.bmp")
           .key(KEY_ENTER);
     },
     "!!ERROR - NOT ENOUGH MEMORY OR DISK FOR THE PICTURE!!",
     "Main Image (400*400*16) Selection(30*20*16)"},
};

class NoRoom : public AppTest, public ::testing::WithParamInterface<Case> {
 protected:
  std::optional<RoomLimit> limit;
  std::vector<uint8_t> before;
};

TEST_P(NoRoom, IsRefusedAndChangesNothing) {
  const Case& c = GetParam();
  writepicture("big.bmp", 1400, 1000, [](int x, int y) { return (x / 50 + y / 40) % 16; });
  // The largest picture a store takes: one row, and a height that says
  // there are 65,535 of them.
  writepicture("huge.bmp", 65535, 1, [](int, int) { return 4; });
  std::fstream("huge.bmp", std::ios::in | std::ios::out | std::ios::binary)
      .seekp(22)
      .write("\xFF\xFF\0\0", 4);
  if (c.large) {
    open("big.bmp");
    // The arrows of both bars held down for a while.
    backend.move(617, 452).press().idle(150).release().idle(10);
    backend.move(630, 439).press().idle(100).release().idle(10);
  }
  // A 30 x 20 selection with the select tool.
  choosetool(TOOL_SELECT).move(100, 100).press().move(129, 119).release().idle(10);
  backend.move(300, 300).idle(10).check([this] {
    before = abovestatusbar();
    limit.emplace(MARGIN);
  });
  c.act(backend);
  settle().check([this, &c] {
    limit.reset();
    EXPECT_TRUE(boxshows(240, 200, "!!NOT ENOUGH MEMORY!!"));
    EXPECT_TRUE(statusis(c.status));
    EXPECT_EQ(pointer().hidecount, 0) << "the pointer is shown while the box waits";
  });
  backend.key(KEY_ENTER);
  settle().check([this] {
    EXPECT_TRUE(abovestatusbar() == before) << "the screen above the status bar changed";
    EXPECT_EQ(pointer().hidecount, 0) << "the pointer is shown again";
  });
  backend.key(HELPKEY).idle(10).key('i');
  settle().check([&c] { EXPECT_TRUE(boxshows(100, 100, c.info)); });
  backend.key(KEY_ENTER);
  quit();
  run();
}

INSTANTIATE_TEST_SUITE_P(Commands, NoRoom, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
