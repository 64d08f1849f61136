#pragma once

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/headless.h"
#include "soak_memory.h"

// The random user of the soak: it writes the headless script a few steps at
// a time, each piece ending with a check that writes the next, so the script
// never runs out while the run lasts. Every press is followed by its release
// and every piece that may open a box, a menu, the file chooser or the text
// tool is followed, sooner or later, by the Enter or Esc that ends it. When
// the time or the number of actions is used up it asks the program to EXIT;
// a program that does not end after many requests fails the run.
class SoakScript {
 public:
  SoakScript(uint32_t seed, std::chrono::steady_clock::time_point end, uint64_t maxactions);

  // Writes the first steps of a run of the program on `backend`: past the
  // logo, then the first piece. The user may end a run by EXIT or the X
  // button before the time is up; the next run starts with this call again.
  void start(HeadlessBackend& backend);
  // Whether the time or the number of actions is used up.
  bool over() const;

  uint64_t actions() const { return actions_; }
  const std::vector<MemorySample>& memory() const { return memory_; }
  // How often each kind of action was sent, by the names of kinds().
  const std::vector<uint64_t>& counts() const { return counts_; }
  static const std::vector<const char*>& kinds();

 private:
  void next();
  void progress();
  void act();
  void askexit();

  int pick(int n);
  void position(int& x, int& y);
  int buttons();
  void click();
  void drag();
  void tool();
  void command();
  void key();
  void withkey();
  void name();
  void rest();

  HeadlessBackend* b_ = nullptr;
  std::mt19937 random_;
  std::chrono::steady_clock::time_point begun_;
  std::chrono::steady_clock::time_point said_;
  std::chrono::steady_clock::time_point end_;
  uint64_t maxactions_;
  uint64_t actions_ = 0;
  uint64_t runs_ = 0;
  uint32_t seed_;
  int exitrequests_ = 0;
  int nudges_ = 0;
  std::vector<MemorySample> memory_;
  std::vector<uint64_t> counts_;
};
