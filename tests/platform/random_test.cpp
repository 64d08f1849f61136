/*
 * Pins the random numbers to a fixed sequence that starts afresh with the platform or a reset, and
 * checks how they are scaled to a bound.
 */
#include "platform/random.h"

#include <vector>

#include "support/testsupport.h"

namespace {

class Random : public ::testing::Test {
 protected:
  void SetUp() override { startplatform(&backend); }
  HeadlessBackend backend;
};

TEST_F(Random, EveryRunDrawsTheSameSequence) {
  const std::vector<int> expected = {346, 130, 10982, 1090, 11656, 7117, 17595, 6415};
  for (const int value : expected) EXPECT_EQ(nextrandom(), value);
  resetrandom();
  EXPECT_EQ(nextrandom(), expected[0]);
}

TEST_F(Random, ScalesTheRawValueDown) {
  struct Case {
    int n;
    int expected;  // from the first raw value, 346
  };
  // The results fit raw * n / 32768 rounded down: 346 * 100 / 32768 gives 1.
  for (const Case c : {Case{1, 0}, Case{100, 1}, Case{32768, 346}, Case{1 << 20, 346 << 5}}) {
    resetrandom();
    EXPECT_EQ(random(c.n), c.expected) << c.n;
  }
}

TEST_F(Random, StaysBelowItsBound) {
  for (int i = 0; i < 10000; ++i) {
    const int value = random(7);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 7);
  }
}

}  // namespace
