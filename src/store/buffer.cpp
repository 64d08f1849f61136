#include "store/buffer.h"

#include "store/diskbuffer.h"

Buffer::Buffer(unsigned long w, unsigned long h)
    : width(static_cast<uint16_t>(w)), height(static_cast<uint16_t>(h)) {
  const uint32_t size = static_cast<uint32_t>(width) * height;
  diskbuffer = new DiskBuffer(size);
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

uint8_t* Buffer::data() {
  return diskbuffer->data();
}
