#pragma once

#include <string>

#include "platform/headless.h"

// A fresh platform on the headless backend, working in a temporary directory
// for the swap files; removed again when the benchmark ends.
class BenchPlatform {
 public:
  BenchPlatform();
  ~BenchPlatform();
  BenchPlatform(const BenchPlatform&) = delete;
  BenchPlatform& operator=(const BenchPlatform&) = delete;

 private:
  HeadlessBackend backend_;
  std::string dir_;
  std::string previous_;
};

// Waits until the threads that close a dropped store or a replaced file have
// ended, so that the untimed part of a benchmark does not run on into the
// timed part.
void waitforclosing();
