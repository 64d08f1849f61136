#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Blocks 0 ... count - 1 worked on by threads of their own, taken in order,
// at most `window` blocks ahead of the one the caller takes next, so that the
// memory of the blocks under way is bounded; the caller takes each block in
// order when it is done. Block b works in slot b % window, which is its own
// until the caller gives it back. A block that no thread has taken when the
// caller asks for it is worked on by the caller, so that every block gets
// done however few threads could be started. A pipeline whose blocks must be
// worked on one after the other (a decoder of one stream) runs one thread,
// and the caller works on none while that thread runs.
class BlockPipeline {
 public:
  // work(block, slot, worker) must not throw; it tells any failure through
  // the slot. `worker` is 0 on the caller's thread and 1 ... threads on the
  // pipeline's, for memory that each thread keeps from block to block.
  using Work = std::function<void(uint32_t block, uint32_t slot, uint32_t worker)>;

  BlockPipeline(uint32_t count, uint32_t window, Work work, bool callerworks = true);
  ~BlockPipeline();
  BlockPipeline(const BlockPipeline&) = delete;
  BlockPipeline& operator=(const BlockPipeline&) = delete;

  // Starts up to `threads` threads (fewer where the system refuses them).
  void start(uint32_t threads);
  // Block `b`, the one after the last given back, done: its slot.
  uint32_t take(uint32_t b);
  // Gives back the slot of block `b`, the one last taken.
  void giveback(uint32_t b);

  // Threads a pipeline would use on this machine: one a core, at most `most`.
  static uint32_t threadsfor(uint32_t most);

 private:
  void run(uint32_t worker);
  void finish(uint32_t b);

  const uint32_t count_;
  const uint32_t window_;
  const Work work_;
  const bool callerworks_;
  std::mutex mutex_;
  std::condition_variable arrived_;  // the caller waits on it
  std::condition_variable room_;     // the threads wait on it
  uint32_t next_ = 0;                // the first block no thread has taken
  uint32_t returned_ = 0;            // the blocks whose slots were given back
  std::vector<uint32_t> done_;       // by slot: 1 + the block done in it, or 0
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};
