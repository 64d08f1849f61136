#pragma once

#include <cstddef>

// Makes every allocation through `new` of `from` bytes or more fail while an
// object of this class lives (none where `from` is 0): as when memory runs out
// for the large blocks of a fill. The test that uses it links
// largerefusal.cpp, which stands in for the global `new` and `delete`.
class LargeRefused {
 public:
  explicit LargeRefused(size_t from);
  ~LargeRefused();
  LargeRefused(const LargeRefused&) = delete;
  LargeRefused& operator=(const LargeRefused&) = delete;
};
