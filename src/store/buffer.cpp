#include "store/buffer.h"

#include <new>

#include "store/diskbuffer.h"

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

Buffer::~Buffer() {
  delete diskbuffer;
}

char Buffer::get(unsigned long index) {
  return diskbuffer->get(index);
}

void Buffer::set(unsigned long index, char data) {
  diskbuffer->set(index, data);
}

char Buffer::getnext() {
  return diskbuffer->getnext();
}

void Buffer::write(unsigned long at, const uint8_t* bytes, unsigned long length) {
  diskbuffer->write(static_cast<uint32_t>(at), bytes, static_cast<uint32_t>(length));
}

uint8_t* Buffer::data() {
  return diskbuffer->data();
}
