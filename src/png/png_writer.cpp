/*
 * Emits the PNG front to back: signature, IHDR, PLTE, image data, PXRA, IEND. One running offset
 * goes through these steps, so their order is fixed. The first failure ends the write, and bytes
 * the sink already took are not withdrawn.
 */
#include "png/png_writer.h"

#include <new>
#include <vector>

#include "png/png_chunks.h"
#include "png/png_deflate.h"

namespace {

bool writeheader(ByteSink& file, uint32_t width, uint32_t height, const Palette& entries,
                 uint64_t& offset) {
  // Bytes 10 to 12 stay zero: deflate, adaptive filtering, no interlacing.
  uint8_t ihdr[13] = {};
  putbe32(ihdr, width);
  putbe32(ihdr + 4, height);
  ihdr[8] = 4;  // bit depth
  ihdr[9] = 3;  // indexed colour
  uint8_t plte[16 * 3];
  for (int c = 0; c < 16; c++) {
    // Entry 0x123456 becomes the bytes 0x12, 0x34, 0x56.
    plte[3 * c] = static_cast<uint8_t>(entries[c] >> 16);
    plte[3 * c + 1] = static_cast<uint8_t>(entries[c] >> 8);
    plte[3 * c + 2] = static_cast<uint8_t>(entries[c]);
  }
  // The signature is no chunk, so its length is counted here.
  offset = sizeof PNG_SIGNATURE;
  return file.write(PNG_SIGNATURE, sizeof PNG_SIGNATURE) &&
         writechunk(file, "IHDR", ihdr, sizeof ihdr, offset) &&
         writechunk(file, "PLTE", plte, sizeof plte, offset);
}

}  // namespace

WriteResult writepng(ByteSink& file, const uint8_t* pixels, uint32_t width, uint32_t height,
                     const Palette& entries, const Progress& progress) {
  uint64_t offset = 0;
  if (!writeheader(file, width, height, entries, offset)) return WriteResult::FAILED;
  BlockStarts blocks;
  const WriteResult result = writeimagedata(file, pixels, width, height, progress, offset, blocks);
  if (result != WriteResult::DONE) return result;
  // The starts are complete only once the image data is written.
  std::vector<uint8_t> starts;
  try {
    starts = encodestarts(blocks);
  } catch (const std::bad_alloc&) {
    return WriteResult::NOMEMORY;
  }
  if (!writechunk(file, PXRA, starts.data(), starts.size(), offset) ||
      !writechunk(file, "IEND", nullptr, 0, offset)) {
    return WriteResult::FAILED;
  }
  return WriteResult::DONE;
}
