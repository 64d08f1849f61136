#include "png/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "bmp/bmp_format.h"
#include "platform/quietthread.h"

namespace {

constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Raw bytes a block holds at least, and the blocks deflated at once.
constexpr size_t BLOCK_BYTES = 1024 * 1024;
constexpr uint32_t MAX_THREADS = 4;

void putbe32(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 24);
  at[1] = static_cast<uint8_t>(value >> 16);
  at[2] = static_cast<uint8_t>(value >> 8);
  at[3] = static_cast<uint8_t>(value);
}

// One chunk: length, type, data, CRC of type and data.
bool writechunk(ByteSink& file, const char* type, const uint8_t* data, size_t length,
                uint64_t& offset) {
  uint8_t head[8];
  putbe32(head, static_cast<uint32_t>(length));
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0, head + 4, 4);
  if (length > 0) crc = crc32_z(crc, data, length);
  uint8_t tail[4];
  putbe32(tail, static_cast<uint32_t>(crc));
  offset += 12 + length;
  return file.write(head, 8) && (length == 0 || file.write(data, length)) && file.write(tail, 4);
}

// One block of filtered rows deflated: filter type 0 and two pixels a byte.
struct Block {
  std::vector<uint8_t> raw;
  std::vector<uint8_t> deflated;
  uLong adler = 1;
  bool ok = false;
};

void deflateblock(Block& block, const uint8_t* pixels, uint32_t width, uint32_t rows, bool last) {
  const size_t rowbytes = 1 + (static_cast<size_t>(width) + 1) / 2;
  block.raw.resize(rowbytes * rows);
  for (uint32_t r = 0; r < rows; r++) {
    uint8_t* out = block.raw.data() + r * rowbytes;
    const uint8_t* in = pixels + static_cast<size_t>(r) * width;
    out[0] = 0;
    for (uint32_t x = 0; x + 1 < width; x += 2) {
      out[1 + x / 2] = static_cast<uint8_t>((in[x] & 15) << 4 | (in[x + 1] & 15));
    }
    if (width % 2 != 0) out[rowbytes - 1] = static_cast<uint8_t>((in[width - 1] & 15) << 4);
  }
  block.adler = adler32_z(1, block.raw.data(), block.raw.size());
  z_stream z{};
  block.ok = false;
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return;
  }
  block.deflated.resize(deflateBound(&z, block.raw.size()) + 16);
  z.next_in = block.raw.data();
  z.avail_in = static_cast<uInt>(block.raw.size());
  z.next_out = block.deflated.data();
  z.avail_out = static_cast<uInt>(block.deflated.size());
  const int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  block.ok = (last ? result == Z_STREAM_END : result == Z_OK) && z.avail_in == 0;
  block.deflated.resize(z.total_out);
  deflateEnd(&z);
}

bool writeheader(ByteSink& file, uint32_t width, uint32_t height, uint64_t& offset) {
  uint8_t ihdr[13] = {};
  putbe32(ihdr, width);
  putbe32(ihdr + 4, height);
  ihdr[8] = 4;  // bit depth
  ihdr[9] = 3;  // indexed colour
  uint8_t plte[16 * 3];
  for (int c = 0; c < 16; c++) {
    const uint8_t* bgr = BMP_PALETTE[bmpcolor(c)];
    plte[3 * c] = bgr[2];
    plte[3 * c + 1] = bgr[1];
    plte[3 * c + 2] = bgr[0];
  }
  offset = sizeof SIGNATURE;
  return file.write(SIGNATURE, sizeof SIGNATURE) &&
         writechunk(file, "IHDR", ihdr, sizeof ihdr, offset) &&
         writechunk(file, "PLTE", plte, sizeof plte, offset);
}

// The blocks of one picture, deflated a group at a time, one block a thread.
class BlockWriter {
 public:
  BlockWriter(ByteSink& file, const uint8_t* pixels, uint32_t width, uint32_t height,
              const Progress& progress)
      : file_(file), pixels_(pixels), width_(width), height_(height), progress_(progress) {
    const size_t rowbytes = 1 + (static_cast<size_t>(width) + 1) / 2;
    blockrows_ = static_cast<uint32_t>(std::clamp<size_t>(BLOCK_BYTES / rowbytes, 1, height));
    blocks_ = (height + blockrows_ - 1) / blockrows_;
    threads_ = std::clamp<uint32_t>(std::thread::hardware_concurrency(), 1, MAX_THREADS);
  }

  WriteResult write() {
    try {
      group_.resize(threads_);
      starts_.resize(4 + 8 * static_cast<size_t>(blocks_));
    } catch (const std::bad_alloc&) {
      return WriteResult::NOMEMORY;
    }
    putbe32(starts_.data(), blockrows_);
    if (!writeheader(file_, width_, height_, offset_)) return WriteResult::FAILED;
    for (uint32_t first = 0; first < blocks_; first += threads_) {
      const uint32_t count = std::min(threads_, blocks_ - first);
      deflategroup(first, count);
      for (uint32_t k = 0; k < count; k++) {
        const WriteResult result = writeblock(first + k, group_[k]);
        if (result != WriteResult::DONE) return result;
      }
    }
    if (!writechunk(file_, "pxRA", starts_.data(), starts_.size(), offset_) ||
        !writechunk(file_, "IEND", nullptr, 0, offset_)) {
      return WriteResult::FAILED;
    }
    return WriteResult::DONE;
  }

 private:
  void deflateone(uint32_t b, Block& block) {
    const uint32_t top = b * blockrows_;
    const uint32_t rows = std::min(blockrows_, height_ - top);
    try {
      deflateblock(block, pixels_ + static_cast<size_t>(top) * width_, width_, rows,
                   b + 1 == blocks_);
    } catch (const std::bad_alloc&) {
      block.ok = false;
    }
  }

  // Blocks first ... first + count - 1, the first on this thread; a block
  // whose thread cannot be had is deflated here too.
  void deflategroup(uint32_t first, uint32_t count) {
    std::array<std::thread, MAX_THREADS> running;
    std::array<bool, MAX_THREADS> started{};
    for (uint32_t k = 1; k < count; k++) {
      started[k] = startquietly(running[k], [this, first, k] { deflateone(first + k, group_[k]); });
    }
    deflateone(first, group_[0]);
    for (uint32_t k = 1; k < count; k++) {
      if (started[k]) {
        running[k].join();
      } else {
        deflateone(first + k, group_[k]);
      }
    }
  }

  // Block `b` as an IDAT chunk: the zlib header before the first, the
  // combined Adler-32 after the last.
  WriteResult writeblock(uint32_t b, Block& block) {
    if (!block.ok) return WriteResult::NOMEMORY;
    for (int i = 0; i < 8; i++) {
      starts_[4 + 8 * b + i] = static_cast<uint8_t>(offset_ >> (56 - 8 * i));
    }
    std::vector<uint8_t>& data = block.deflated;
    if (b == 0) data.insert(data.begin(), {0x78, 0x9C});
    adler_ = b == 0 ? block.adler
                    : adler32_combine(adler_, block.adler, static_cast<z_off_t>(block.raw.size()));
    if (b + 1 == blocks_) {
      uint8_t trailer[4];
      putbe32(trailer, static_cast<uint32_t>(adler_));
      data.insert(data.end(), trailer, trailer + 4);
    }
    if (!writechunk(file_, "IDAT", data.data(), data.size(), offset_)) return WriteResult::FAILED;
    if (progress_)
      progress_(static_cast<double>(std::min(height_, (b + 1) * blockrows_)) / height_);
    return WriteResult::DONE;
  }

  ByteSink& file_;
  const uint8_t* pixels_;
  uint32_t width_;
  uint32_t height_;
  const Progress& progress_;
  uint32_t blockrows_;
  uint32_t blocks_;
  uint32_t threads_;
  std::vector<Block> group_;
  std::vector<uint8_t> starts_;  // pxRA: rows per block, then each block's chunk offset
  uint64_t offset_ = 0;
  uLong adler_ = 1;
};

}  // namespace

WriteResult writepng(ByteSink& file, const uint8_t* pixels, uint32_t width, uint32_t height,
                     const Progress& progress) {
  return BlockWriter(file, pixels, width, height, progress).write();
}
