/*
 * Each test scripts a HeadlessBackend, hands it to startplatform and then reads input the way a
 * program does, through mouse_status, getch or kbhit. Those reads move the script forward, so the
 * order and number of calls decide what each assertion sees. The clock is the backend's own: it
 * moves with sleeps, rests and polls that find nothing.
 */
#include "platform/headless.h"

#include <string>
#include <vector>

#include "device/mouse.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/pacing.h"
#include "support/testsupport.h"

namespace {

struct State {
  int x, y, buttons;
  bool operator==(const State&) const = default;
};

State poll() {
  State s{};
  mouse_status(&s.x, &s.y, &s.buttons);
  return s;
}

TEST(Headless, StepsAreConsumedInOrder) {
  HeadlessBackend backend;
  backend.move(10, 20).press(3).move(30, 40).release().click(5, 6, 2).key('q').extkey(KEY_F1);
  startplatform(&backend);
  ASSERT_NE(initmouse(), 0);
  // A move keeps the buttons and a press keeps the position, so press(3) gives {10, 20, 3} and the
  // next move {30, 40, 3}. The one click(5, 6, 2) gives three states: arrival with no button,
  // button 2 down, button up.
  const std::vector<State> expected = {{10, 20, 0}, {10, 20, 3}, {30, 40, 3}, {30, 40, 0},
                                       {5, 6, 0},   {5, 6, 2},   {5, 6, 0}};
  for (const State& s : expected) EXPECT_EQ(poll(), s);
  EXPECT_EQ(getch(), 'q');
  EXPECT_EQ(getch(), 0);
  EXPECT_EQ(getch(), KEY_F1);
  EXPECT_TRUE(backend.finished());
}

TEST(Headless, TypedTextGivesOneKeyPerCharacter) {
  HeadlessBackend backend;
  backend.type("Hi!");
  startplatform(&backend);
  std::string typed;
  for (int i = 0; i < 3; ++i) typed += static_cast<char>(getch());
  EXPECT_EQ(typed, "Hi!");
}

TEST(Headless, ChecksRunWhenTheProgramReachesThem) {
  HeadlessBackend backend;
  std::vector<int> seen;
  backend.key('a').check([&] { seen.push_back(1); }).check([&] { seen.push_back(2); }).key('b');
  startplatform(&backend);
  EXPECT_EQ(getch(), 'a');
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(getch(), 'b');
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(Headless, IdleLetsPollsPassWithoutInput) {
  HeadlessBackend backend;
  backend.idle(5).key('k');
  startplatform(&backend);
  // Six polls are empty for idle(5): the one that takes the idle step from the script, then the
  // five it stands for. The key shows at the seventh.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(kbhit(), 0) << i;
  EXPECT_EQ(kbhit(), 1);
}

TEST(Headless, RunningOutWhileWaitingFailsClearly) {
  HeadlessBackend backend;
  backend.key('a');
  startplatform(&backend);
  EXPECT_EQ(getch(), 'a');
  try {
    getch();
    FAIL() << "no ScriptError";
  } catch (const ScriptError& error) {
    EXPECT_NE(std::string(error.what()).find("ran out while the program waits for input"),
              std::string::npos)
        << error.what();
  }
}

TEST(Headless, PollingWithoutProgressHitsTheLimit) {
  HeadlessBackend backend;
  backend.key('a');
  backend.setpolllimit(1000);
  startplatform(&backend);
  // kbhit only looks and leaves 'a' where it is, so the script can't move on and the loop has no
  // end but the poll limit.
  EXPECT_THROW(for (;;) kbhit(), ScriptError);
  EXPECT_GE(backend.polls(), 1000u);
}

TEST(Headless, WithoutAMouseInitmouseFails) {
  HeadlessBackend backend(false);
  startplatform(&backend);
  EXPECT_EQ(initmouse(), 0);
}

TEST(Headless, ClosingTheWindowEndsTheProgramWithStatus0) {
  HeadlessBackend backend;
  backend.closewindow();
  startplatform(&backend);
  // getch ends the whole process here, so it runs in the child process of a death test.
  EXPECT_EXIT(getch(), ::testing::ExitedWithCode(0), "");
}

TEST(Headless, TimeAdvancesBySleepsAndIdlePolls) {
  HeadlessBackend backend;
  backend.idle(3).key('x');
  startplatform(&backend);
  EXPECT_EQ(backend.nowms(), 0u);
  delay(250);
  EXPECT_EQ(backend.nowms(), 250u);
  EXPECT_EQ(getch(), 'x');
  EXPECT_GT(backend.nowms(), 250u) << "polls that found nothing wait a little";
  EXPECT_EQ(backend.remaining(), 0u);
}

// The user looks a frame's time and a pass after the script reached the look
// and sees the frame presented last; a rest that would outlast the look ends
// at it.
TEST(Headless, ALookSeesTheFramePresentedLastAndEndsARestThatOutlastsIt) {
  HeadlessBackend backend;
  int seen = -1;
  backend.look([&] { seen = getpixel(3, 3); }).key('x');
  startplatform(&backend);
  putpixel(3, 3, 4);
  backend.present(nullptr);
  putpixel(3, 3, 5);
  EXPECT_EQ(backend.rest(5), 5) << "a rest that ends before the look";
  EXPECT_EQ(seen, -1);
  EXPECT_EQ(backend.rest(100), 5) << "the rest that goes on beyond the look";
  // The rests asked for 105 passes, but 5 + 5 went by, as the second ended at the look.
  EXPECT_EQ(backend.nowms(), static_cast<uint64_t>(FRAME_MS + 2 * PASS_MS));
  EXPECT_EQ(seen, 4) << "the frame presented, not the one drawn since";
  // Inside the look getpixel read the presented 4. Afterwards it reads 5 again, so the look must
  // leave the program's own drawing intact.
  EXPECT_EQ(getpixel(3, 3), 5);
  EXPECT_EQ(getch(), 'x');
}

}  // namespace
