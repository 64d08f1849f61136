#include "bmp/bmp_encoder.h"

#include <new>

#include "bmp/bmp_format.h"
#include "bmp/bmp_rows.h"
#include "platform/quietthread.h"

BmpEncoder::BmpEncoder(const uint8_t* pixels, uint32_t width, uint32_t height)
    : pixels_(pixels), width_(width), height_(height), rowlength_(bmprowlength(width)) {
  blockrows_ = rowlength_ >= BLOCK_BYTES || rowlength_ == 0
                   ? 1
                   : static_cast<uint32_t>(BLOCK_BYTES / rowlength_);
  blocks_ = height_ / blockrows_ + (height_ % blockrows_ != 0 ? 1 : 0);
  // A picture of a single block is encoded by next alone.
  const uint32_t cores = std::thread::hardware_concurrency();
  uint32_t wanted = blocks_ > 1 ? blocks_ - 1 : 0;
  if (wanted > MAX_THREADS) wanted = MAX_THREADS;
  if (cores > 0 && wanted > cores - 1) wanted = cores - 1;
  // A block for each thread, the one being written and one ready.
  slots_ = blocks_ < wanted + 2 ? (blocks_ > 0 ? blocks_ : 1) : wanted + 2;
  slotsize_ = static_cast<size_t>(blockrows_) * rowlength_;
  memory_.reset(new (std::nothrow) uint8_t[slots_ * slotsize_]);
  holds_.reset(new (std::nothrow) uint32_t[slots_]());
  if (holds_ == nullptr) memory_.reset();
  if (memory_ != nullptr) startthreads(wanted);
}

BmpEncoder::~BmpEncoder() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (uint32_t t = 0; t < threadcount_; t++) threads_[t].join();
}

// The threads start quietly (see startquietly): a signal's clean-up, a
// write in place put back among it, runs on the main thread.
void BmpEncoder::startthreads(uint32_t wanted) {
  while (threadcount_ < wanted && startquietly(threads_[threadcount_], [this] { work(); }))
    threadcount_++;
  // Fewer threads, or none: next encodes what no thread took.
}

// A thread takes the next block in file order once its slot is free.
void BmpEncoder::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(
        lock, [this] { return stopping_ || claimed_ >= blocks_ || claimed_ < released_ + slots_; });
    if (stopping_ || claimed_ >= blocks_) return;
    encodenext(lock);
  }
}

// Takes the next block and encodes it in its slot, `lock` let go meanwhile.
void BmpEncoder::encodenext(std::unique_lock<std::mutex>& lock) {
  const uint32_t block = claimed_++;
  lock.unlock();
  encode(block);
  lock.lock();
  holds_[block % slots_] = block + 1;
  changed_.notify_all();
}

uint32_t BmpEncoder::rowsof(uint32_t block) const {
  const uint32_t first = block * blockrows_;
  return height_ - first < blockrows_ ? height_ - first : blockrows_;
}

void BmpEncoder::encode(uint32_t block) {
  const uint32_t first = block * blockrows_;
  const uint32_t end = first + rowsof(block);
  uint8_t* out = slot(block);
  for (uint32_t r = first; r < end; r++, out += rowlength_) {
    const uint32_t i = height_ - 1 - r;
    encodebmprow(pixels_ + static_cast<size_t>(i) * width_, width_, out, rowlength_);
  }
}

bool BmpEncoder::next(Block& block) {
  std::unique_lock<std::mutex> lock(mutex_);
  released_ = handed_;
  changed_.notify_all();
  if (handed_ >= blocks_) return false;
  const uint32_t wanted = handed_;
  while (holds_[wanted % slots_] != wanted + 1) {
    // A block no thread has taken is encoded here.
    if (claimed_ == wanted) {
      encodenext(lock);
    } else {
      changed_.wait(lock);
    }
  }
  handed_++;
  block.rows = rowsof(wanted);
  block.bytes = slot(wanted);
  block.length = static_cast<size_t>(block.rows) * rowlength_;
  return true;
}
