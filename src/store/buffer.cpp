#include "store/buffer.h"

#include <new>

#include "store/diskbuffer.h"
#include "store/history.h"

namespace {

// The bytes of a w x h store: each side keeps its low 16 bits.
uint32_t storesize(unsigned long w, unsigned long h) {
  return static_cast<uint32_t>(static_cast<uint16_t>(w)) * static_cast<uint16_t>(h);
}

}  // namespace

Buffer::Buffer(unsigned long w, unsigned long h) : Buffer(w, h, new DiskBuffer(storesize(w, h))) {}

Buffer::Buffer(unsigned long w, unsigned long h, DiskBuffer* bytes)
    : width(static_cast<uint16_t>(w)), height(static_cast<uint16_t>(h)), diskbuffer(bytes) {}

Buffer* Buffer::create(unsigned long w, unsigned long h, Contents contents) {
  DiskBuffer* bytes = DiskBuffer::create(storesize(w, h), contents == Contents::White);
  if (bytes == nullptr) return nullptr;
  Buffer* store = new (std::nothrow) Buffer(w, h, bytes);
  if (store == nullptr) delete bytes;
  return store;
}

// A recording history may take the old bytes over instead of their copy.
Buffer::~Buffer() {
  if (recorder != nullptr) recorder->released(*this);
  delete diskbuffer;
}

char Buffer::get(unsigned long index) {
  return diskbuffer->get(index);
}

void Buffer::set(unsigned long index, char data) {
  if (recorder != nullptr && index < diskbuffer->size()) {
    const uint32_t at = static_cast<uint32_t>(index);
    recorder->written(*this, at / width, at % width, at % width);
  }
  diskbuffer->set(index, data);
}

char Buffer::getnext() {
  return diskbuffer->getnext();
}

void Buffer::write(unsigned long at, const uint8_t* bytes, unsigned long length) {
  if (recorder != nullptr && length > 0 && at + length <= diskbuffer->size()) {
    const uint32_t first = static_cast<uint32_t>(at);
    const uint32_t last = static_cast<uint32_t>(at + length - 1);
    for (uint32_t row = first / width; row <= last / width; row++) {
      recorder->written(*this, row, row == first / width ? first % width : 0,
                        row == last / width ? last % width : width - 1u);
    }
  }
  diskbuffer->write(static_cast<uint32_t>(at), bytes, static_cast<uint32_t>(length));
}

const uint8_t* Buffer::data() const {
  return diskbuffer->data();
}

uint8_t* Buffer::data() {
  return diskbuffer->data();
}

uint8_t* Buffer::writable(uint32_t row, uint32_t first, uint32_t last) {
  uint8_t* bytes = diskbuffer->data() + static_cast<size_t>(row) * width;
  if (recorder != nullptr) recorder->written(*this, row, first, last);
  return bytes;
}

uint8_t* Buffer::writablerows(uint32_t first, uint32_t count) {
  uint8_t* bytes = diskbuffer->data() + static_cast<size_t>(first) * width;
  if (recorder != nullptr && count > 0 && width > 0) {
    recorder->writtenrows(*this, first, count);
  }
  return bytes;
}
