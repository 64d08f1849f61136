/*
 * Builds PNG chunks and finds the blocks of the image data again. writechunk frames data with
 * putchunkhead and chunkcrc; encodestarts lays out the block table that readstarts takes back,
 * both through the big-endian putbe32 and getbe32. readstarts works from the file's end, whereas
 * firstimagedata walks forward from the signature, reading chunk heads only.
 */
#include "png/png_chunks.h"

#include <zlib.h>

#include <cstring>
#include <new>

void putbe32(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 24);
  at[1] = static_cast<uint8_t>(value >> 16);
  at[2] = static_cast<uint8_t>(value >> 8);
  at[3] = static_cast<uint8_t>(value);
}

uint32_t getbe32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 |
         static_cast<uint32_t>(at[2]) << 8 | at[3];
}

uint32_t chunkcrc(const char* type, const uint8_t* data, size_t length) {
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
  // zlib answers a null buffer with the initial CRC, which would lose the type's share, so empty
  // data is skipped.
  if (length > 0) crc = crc32_z(crc, data, length);
  return static_cast<uint32_t>(crc);
}

void putchunkhead(uint8_t* head, const char* type, size_t length) {
  putbe32(head, static_cast<uint32_t>(length));
  std::memcpy(head + 4, type, 4);
}

bool writechunk(ByteSink& file, const char* type, const uint8_t* data, size_t length,
                uint64_t& offset) {
  uint8_t head[CHUNK_HEAD];
  putchunkhead(head, type, length);
  uint8_t tail[4];
  putbe32(tail, chunkcrc(type, data, length));
  // Moves on even when a write below fails, so the offset is good only after true.
  offset += CHUNK_FRAME + length;
  return file.write(head, sizeof head) && (length == 0 || file.write(data, length)) &&
         file.write(tail, sizeof tail);
}

uint64_t firstimagedata(const ByteSource& file) {
  // A file of the program's has two chunks before its image data; one of
  // another program's with many more is read the ordinary way.
  constexpr int MOST_CHUNKS = 256;
  uint64_t at = sizeof PNG_SIGNATURE;
  for (int k = 0; k < MOST_CHUNKS; k++) {
    uint8_t head[CHUNK_HEAD];
    if (file.readat(at, head, sizeof head) != sizeof head) return 0;
    if (std::memcmp(head + 4, "IDAT", 4) == 0) return at;
    at += CHUNK_FRAME + getbe32(head);
  }
  return 0;
}

std::vector<uint8_t> encodestarts(const BlockStarts& blocks) {
  std::vector<uint8_t> data(8 * blocks.starts.size() + 4);
  for (size_t b = 0; b < blocks.starts.size(); b++) {
    putbe32(&data[8 * b], static_cast<uint32_t>(blocks.starts[b] >> 32));
    putbe32(&data[8 * b + 4], static_cast<uint32_t>(blocks.starts[b]));
  }
  // With the CRC and IEND after it, this field lands 20 bytes before the file's end, where
  // readstarts looks first.
  putbe32(&data[data.size() - 4], blocks.rows);
  return data;
}

bool readstarts(const ByteSource& file, uint32_t height, BlockStarts& blocks) {
  const uint64_t size = file.size();
  // The rows and the CRC of pxRA, then IEND.
  uint8_t tail[8 + CHUNK_FRAME];
  if (size < sizeof PNG_SIGNATURE + sizeof tail ||
      file.readat(size - sizeof tail, tail, sizeof tail) != sizeof tail ||
      std::memcmp(tail + 8, IEND_CHUNK, CHUNK_FRAME) != 0) {
    return false;
  }
  const uint32_t rows = getbe32(tail);
  if (rows == 0 || height == 0) return false;
  // Rounded up for a shorter last block: height 1000 with 256 rows gives 1255 / 256 = 4 blocks, so
  // length is 36. The 64-bit sum cannot wrap, whatever rows the file gives.
  const uint64_t count = (static_cast<uint64_t>(height) + rows - 1) / rows;
  const uint64_t length = 8 * count + 4;
  // Checked before allocating, so a table larger than the file could hold costs no memory; it also
  // keeps the subtraction for `at` from wrapping.
  if (size < sizeof PNG_SIGNATURE + CHUNK_FRAME + length + CHUNK_FRAME) return false;
  std::vector<uint8_t> chunk;
  try {
    chunk.resize(CHUNK_FRAME + length);
    blocks.starts.resize(count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // For 4 blocks the chunk takes 12 + 36 = 48 bytes and starts 60 before the end.
  const uint64_t at = size - CHUNK_FRAME - chunk.size();
  if (file.readat(at, chunk.data(), chunk.size()) != chunk.size() ||
      getbe32(chunk.data()) != length || std::memcmp(chunk.data() + 4, PXRA, 4) != 0 ||
      getbe32(chunk.data() + CHUNK_HEAD + length) != chunkcrc(PXRA, &chunk[CHUNK_HEAD], length)) {
    return false;
  }
  blocks.rows = rows;
  blocks.end = at;
  for (uint64_t b = 0; b < count; b++) {
    const uint8_t* start = &chunk[CHUNK_HEAD + 8 * b];
    blocks.starts[b] = static_cast<uint64_t>(getbe32(start)) << 32 | getbe32(start + 4);
  }
  return true;
}
