#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

// The file rows of a picture, bottom row first, handed out in blocks of
// whole rows. Threads of their own encode the blocks a few ahead of the one
// being written, so that the encoding overlaps the writing; the memory is a
// few blocks of about a megabyte, whatever the picture's size. Where no
// thread can be had, a block is encoded when it is asked for.
class BmpEncoder {
 public:
  // `pixels`: the picture's rows, top row first, `width` bytes each; they
  // must stay as they are until the encoder is gone.
  BmpEncoder(const uint8_t* pixels, uint32_t width, uint32_t height);
  // Stops the threads; a block under way is finished first.
  ~BmpEncoder();
  BmpEncoder(const BmpEncoder&) = delete;
  BmpEncoder& operator=(const BmpEncoder&) = delete;

  // False when the memory for the blocks could not be had.
  bool ready() const { return memory_ != nullptr; }

  // One block of file rows, valid until the next call of next.
  struct Block {
    const uint8_t* bytes;
    size_t length;
    uint32_t rows;
  };
  // The next block in file order; false after the last one.
  bool next(Block& block);

 private:
  static constexpr size_t BLOCK_BYTES = 1024 * 1024;
  static constexpr uint32_t MAX_THREADS = 3;

  void startthreads(uint32_t wanted);
  void work();
  void encodenext(std::unique_lock<std::mutex>& lock);
  uint32_t rowsof(uint32_t block) const;  // the rows of file block `block`
  void encode(uint32_t block);
  uint8_t* slot(uint32_t block) const { return memory_.get() + block % slots_ * slotsize_; }

  const uint8_t* pixels_;
  uint32_t width_;
  uint32_t height_;
  uint32_t rowlength_;
  uint32_t blockrows_;  // rows of every block but perhaps the last
  uint32_t blocks_;
  uint32_t slots_;  // blocks held at once
  size_t slotsize_;
  std::unique_ptr<uint8_t[]> memory_;
  // Per slot: one more than the number of the block encoded in it, 0 before
  // the first.
  std::unique_ptr<uint32_t[]> holds_;

  std::mutex mutex_;
  std::condition_variable changed_;
  uint32_t claimed_ = 0;   // blocks taken by a thread or by next
  uint32_t handed_ = 0;    // blocks handed out by next
  uint32_t released_ = 0;  // blocks whose slot may take another
  bool stopping_ = false;
  std::array<std::thread, MAX_THREADS> threads_;
  uint32_t threadcount_ = 0;
};
