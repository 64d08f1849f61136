/*
 * Converts pictures to and from BMP bytes in memory by reusing the block encoder and the file
 * reader. Encoding appends the header and then each block to a vector; decoding passes the bytes
 * through a memory file, since the reader opens files by name.
 */
#include "bmp/bmp_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>
#include <string>

#include "bmp/bmp_decode.h"
#include "bmp/bmp_encoder.h"
#include "bmp/bmp_format.h"
#include "bmp/bmp_reader.h"
#include "store/buffer.h"

namespace {

void noprogress(uint32_t, uint32_t) {}

}  // namespace

std::vector<uint8_t> encodebmpbytes(const Buffer& picture) {
  std::vector<uint8_t> bytes;
  BmpEncoder rows(picture.data(), picture.width, picture.height);
  if (!rows.ready()) return bytes;
  uint8_t header[BMP_HEADER_SIZE];
  writebmpheader(header, picture.width, picture.height);
  try {
    // Widened before multiplying, so that the product is not cut to 32 bits.
    bytes.reserve(BMP_HEADER_SIZE +
                  static_cast<size_t>(bmprowlength(picture.width)) * picture.height);
    bytes.insert(bytes.end(), header, header + BMP_HEADER_SIZE);
    for (BmpEncoder::Block block; rows.next(block);) {
      bytes.insert(bytes.end(), block.bytes, block.bytes + block.length);
    }
  } catch (const std::bad_alloc&) {
    // Drops a partly built file, so callers get all of it or nothing.
    bytes.clear();
  }
  return bytes;
}

// The reader reads files in blocks: the bytes become an anonymous file in
// memory, which no other process can reach.
Buffer* decodebmpbytes(const std::vector<uint8_t>& bytes) {
  const int fd = memfd_create("pixra-clipboard", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  size_t done = 0;
  // One write may take only part of the bytes; a failure leaves `done` short, which the test below
  // refuses.
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote <= 0) break;
    done += static_cast<size_t>(wrote);
  }
  Buffer* picture = nullptr;
  BmpFile file;
  BmpInfo info;
  if (done == bytes.size() && file.open(("/proc/self/fd/" + std::to_string(fd)).c_str()) &&
      readbmpinfo(file, info)) {
    picture = decodebmp(file, info, noprogress);
  }
  // BmpFile opened a descriptor of its own, which its destructor closes.
  close(fd);
  return picture;
}
