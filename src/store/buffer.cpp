/*
 * Gives a flat run of bytes its width and height, and lets a recording history see old bytes
 * before they change. Both create forms end in adopt, which owns the bytes from then on. The
 * writing calls tell the recorder first, while reads and data go straight to the bytes.
 */
#include "store/buffer.h"

#include <new>

#include "store/diskbuffer.h"
#include "store/history.h"

namespace {

// The bytes of a w x h store: each side keeps its low 16 bits.
uint32_t storesize(unsigned long w, unsigned long h) {
  // Widening one side first keeps the product out of signed int: 65535 x 65535 is 4294836225,
  // which still fits 32 bits.
  return static_cast<uint32_t>(static_cast<uint16_t>(w)) * static_cast<uint16_t>(h);
}

}  // namespace

Buffer::Buffer(unsigned long w, unsigned long h) : Buffer(w, h, new DiskBuffer(storesize(w, h))) {}

Buffer::Buffer(unsigned long w, unsigned long h, DiskBuffer* bytes)
    : width(static_cast<uint16_t>(w)), height(static_cast<uint16_t>(h)), diskbuffer(bytes) {}

std::unique_ptr<Buffer> Buffer::create(unsigned long w, unsigned long h) {
  return adopt(w, h, DiskBuffer::create(storesize(w, h)));
}

std::unique_ptr<Buffer> Buffer::create(unsigned long w, unsigned long h, const RowFill& rows) {
  const uint32_t width = static_cast<uint16_t>(w);
  return adopt(w, h,
               DiskBuffer::create(storesize(w, h), width,
                                  [&rows, width](uint32_t at, uint32_t count, uint8_t* to) {
                                    // With width 300, bytes 600 to 1499 become 3 rows from row 2.
                                    rows(at / width, count / width, to);
                                  }));
}

std::unique_ptr<Buffer> Buffer::adopt(unsigned long w, unsigned long h, DiskBuffer* bytes) {
  if (bytes == nullptr) return nullptr;
  std::unique_ptr<Buffer> store(new (std::nothrow) Buffer(w, h, bytes));
  if (store == nullptr) delete bytes;
  return store;
}

// A recording history may take the old bytes over instead of their copy.
Buffer::~Buffer() {
  if (recorder != nullptr) recorder->released(*this);
  // Null once the recorder has kept the bytes, and then nothing is freed.
  delete diskbuffer;
}

char Buffer::get(unsigned long index) {
  return diskbuffer->get(index);
}

void Buffer::set(unsigned long index, char data) {
  // The bound also keeps a zero width, whose store is empty, from the division below.
  if (recorder != nullptr && index < diskbuffer->size()) {
    const uint32_t at = static_cast<uint32_t>(index);
    recorder->written(*this, at / width, at % width, at % width);
  }
  diskbuffer->set(index, data);
}

char Buffer::getnext() {
  return diskbuffer->getnext();
}

const uint8_t* Buffer::data() const {
  return diskbuffer->data();
}

uint8_t* Buffer::data() {
  return diskbuffer->data();
}

uint8_t* Buffer::writable(uint32_t row, uint32_t first, uint32_t last) {
  uint8_t* bytes = diskbuffer->data() + static_cast<size_t>(row) * width;
  // Columns outside the named range may not be kept, so the caller must stay within it.
  if (recorder != nullptr) recorder->written(*this, row, first, last);
  return bytes;
}

uint8_t* Buffer::writablerows(uint32_t first, uint32_t count) {
  uint8_t* bytes = diskbuffer->data() + static_cast<size_t>(first) * width;
  // A zero count or width would wrap the recorder's last row or column below zero.
  if (recorder != nullptr && count > 0 && width > 0) {
    recorder->writtenrows(*this, first, count);
  }
  return bytes;
}
