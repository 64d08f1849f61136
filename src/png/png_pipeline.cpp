/*
 * Threads, and the caller where allowed, claim blocks in order through next_, work on them
 * unlocked, then mark their slots done. take waits for that mark; giveback raises returned_, which
 * lets a thread claim one block further. Once threads run, these counters and marks change under
 * mutex_.
 */
#include "png/png_pipeline.h"

#include <algorithm>
#include <utility>

#include "platform/quietthread.h"

BlockPipeline::BlockPipeline(uint32_t count, uint32_t window, Work work, bool callerworks)
    : count_(count),
      window_(std::max<uint32_t>(window, 1)),
      work_(std::move(work)),
      callerworks_(callerworks) {
  done_.assign(window_, 0);
}

BlockPipeline::~BlockPipeline() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // A block under way is still finished before the join, since run looks at stopping_ only
    // between blocks.
    stopping_ = true;
  }
  room_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void BlockPipeline::start(uint32_t threads) {
  threads_.reserve(threads);
  for (uint32_t t = 0; t < threads; t++) {
    std::thread thread;
    if (!startquietly(thread, [this, t] { run(t + 1); })) break;
    threads_.push_back(std::move(thread));
  }
}

uint32_t BlockPipeline::threadsfor(uint32_t most) {
  // hardware_concurrency may return 0, which the clamp raises to 1.
  return std::clamp<uint32_t>(std::thread::hardware_concurrency(), 1, most);
}

void BlockPipeline::run(uint32_t worker) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // With a window of 4 and two blocks given back, block 5 may start; block 6 must wait, as it
    // shares slot 2 with block 2.
    room_.wait(lock,
               [this] { return stopping_ || next_ >= count_ || next_ < returned_ + window_; });
    if (stopping_ || next_ >= count_) return;
    const uint32_t b = next_++;
    lock.unlock();
    work_(b, b % window_, worker);
    lock.lock();
    finish(b);
  }
}

void BlockPipeline::finish(uint32_t b) {
  done_[b % window_] = b + 1;
  arrived_.notify_one();
}

uint32_t BlockPipeline::take(uint32_t b) {
  const uint32_t slot = b % window_;
  std::unique_lock<std::mutex> lock(mutex_);
  if (next_ == b && (callerworks_ || threads_.empty())) {
    next_++;
    lock.unlock();
    work_(b, slot, 0);
    lock.lock();
    finish(b);
  }
  arrived_.wait(lock, [this, slot, b] { return done_[slot] == b + 1; });
  return slot;
}

void BlockPipeline::giveback(uint32_t b) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    returned_ = b + 1;
  }
  room_.notify_one();
}
