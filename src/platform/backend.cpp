#include "backend.h"

#include <algorithm>

#include "input.h"
#include "pacing.h"

namespace {

Backend* current = nullptr;

// The longest single wait of a rest, so that the window system is visited
// now and then even when nothing arrives.
constexpr uint64_t REST_SLICE_MS = 1000;

}  // namespace

int Backend::rest(int passes) {
  const uint64_t start = nowms();
  const uint64_t limit = static_cast<uint64_t>(passes) * PASS_MS;
  const unsigned long long before = inputarrivals();
  uint64_t spent = 0;
  while (inputarrivals() == before && spent < limit) {
    waitevents(static_cast<int>(std::min(limit - spent, REST_SLICE_MS)));
    spent = nowms() - start;
  }
  return static_cast<int>(std::min<uint64_t>(spent / PASS_MS, static_cast<uint64_t>(passes)));
}

void setbackend(Backend* backend) {
  current = backend;
}

Backend& backend() {
  return *current;
}

bool hasbackend() {
  return current != nullptr;
}
