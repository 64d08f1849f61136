#include "png/png_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "png/png_pipeline.h"

namespace {

// Raw bytes a block holds at least (whole rows), the threads that deflate
// them and the blocks done ahead of the writing, which bound the memory: a
// thread keeps a block's rows, its deflated bytes and three deflate states.
constexpr size_t BLOCK_BYTES = 256 * 1024;
constexpr uint32_t MOST_THREADS = 16;
constexpr uint32_t AHEAD = 4;

constexpr uint8_t ZLIB_HEADER[2] = {0x78, 0x9C};  // deflate, 32K window, default level

// The samples of a block deflated to tell whether it deflates at all, and the
// share of their length below which it counts as deflating.
constexpr size_t SAMPLE = 8192;
constexpr size_t SAMPLES = 4;
constexpr size_t KEPT_PERCENT = 99;
// A block of runs, which deflates by runs to this share of its length or
// less, is kept so; any other goes to zlib's default strategy, the runs
// given no more room, so that they stop early.
constexpr size_t RUNS_SHARE = 256;

// Stored deflate blocks hold at most this many bytes each.
constexpr size_t STORED_MOST = 65535;

// A raw deflate stream kept from block to block.
class Deflater {
 public:
  Deflater() = default;
  ~Deflater() {
    if (ready_) deflateEnd(&z_);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  bool start(int level, int strategy) {
    ready_ = deflateInit2(&z_, level, Z_DEFLATED, -15, 8, strategy) == Z_OK;
    return ready_;
  }

  // Deflates `n` bytes into at most `room` bytes at `out`, ending at a byte
  // boundary between deflate blocks, or with the final block when `last`:
  // the length, or 0 when they did not fit.
  size_t run(const uint8_t* in, size_t n, uint8_t* out, size_t room, bool last) {
    if (deflateReset(&z_) != Z_OK) return 0;
    z_.next_in = const_cast<uint8_t*>(in);
    z_.avail_in = static_cast<uInt>(n);
    z_.next_out = out;
    z_.avail_out = static_cast<uInt>(room);
    const int result = deflate(&z_, last ? Z_FINISH : Z_SYNC_FLUSH);
    const bool whole = last ? result == Z_STREAM_END : result == Z_OK && z_.avail_out > 0;
    return whole && z_.avail_in == 0 ? room - z_.avail_out : 0;
  }

 private:
  z_stream z_{};
  bool ready_ = false;
};

// What a thread keeps from block to block.
struct Scratch {
  bool ready = false;
  std::vector<uint8_t> raw;
  std::vector<uint8_t> out;
  Deflater quick;
  Deflater normal;
  Deflater byruns;

  bool start(size_t rawbytes) {
    if (ready) return true;
    raw.resize(rawbytes);
    out.resize(compressBound(static_cast<uLong>(rawbytes)) + 64);
    ready = quick.start(1, Z_DEFAULT_STRATEGY) &&
            normal.start(Z_DEFAULT_COMPRESSION, Z_DEFAULT_STRATEGY) &&
            byruns.start(Z_DEFAULT_COMPRESSION, Z_RLE);
    return ready;
  }
};

// One block's IDAT data, ready for the writing.
struct Slot {
  std::vector<uint8_t> data;
  uLong adler = 1;
  uint32_t crc = 0;
  size_t rawbytes = 0;
  bool ok = false;
};

// Appends the raw bytes as stored deflate blocks.
void appendstored(std::vector<uint8_t>& data, const uint8_t* raw, size_t n, bool last) {
  for (size_t at = 0; at < n; at += STORED_MOST) {
    const size_t length = std::min(STORED_MOST, n - at);
    const bool final = last && at + length == n;
    const uint8_t head[5] = {static_cast<uint8_t>(final ? 1 : 0), static_cast<uint8_t>(length),
                             static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(~length),
                             static_cast<uint8_t>(~length >> 8)};
    data.insert(data.end(), head, head + sizeof head);
    data.insert(data.end(), raw + at, raw + at + length);
  }
}

class ImageDataWriter {
 public:
  ImageDataWriter(ByteSink& file, const uint8_t* pixels, uint32_t width, uint32_t height,
                  const Progress& progress)
      : file_(file), pixels_(pixels), width_(width), height_(height), progress_(progress) {
    rowbytes_ = 1 + (static_cast<size_t>(width) + 1) / 2;
    blockrows_ = static_cast<uint32_t>(std::clamp<size_t>(BLOCK_BYTES / rowbytes_, 1, height));
    count_ = (height + blockrows_ - 1) / blockrows_;
    threads_ = BlockPipeline::threadsfor(MOST_THREADS);
  }

  WriteResult write(uint64_t& offset, BlockStarts& blocks) {
    const uint32_t window = threads_ + AHEAD;
    try {
      scratch_ = std::make_unique<Scratch[]>(threads_ + 1);
      slots_.resize(window);
      blocks.rows = blockrows_;
      blocks.starts.resize(count_);
    } catch (const std::bad_alloc&) {
      return WriteResult::NOMEMORY;
    }
    BlockPipeline pipeline(count_, window, [this](uint32_t b, uint32_t slot, uint32_t worker) {
      deflateblock(b, slots_[slot], scratch_[worker]);
    });
    pipeline.start(threads_);
    uLong adler = 1;
    for (uint32_t b = 0; b < count_; b++) {
      Slot& slot = slots_[pipeline.take(b)];
      if (!slot.ok) return WriteResult::NOMEMORY;
      blocks.starts[b] = offset;
      adler = b == 0 ? slot.adler
                     : adler32_combine(adler, slot.adler, static_cast<z_off_t>(slot.rawbytes));
      if (!writeblock(slot, b + 1 == count_, adler, offset)) return WriteResult::FAILED;
      if (progress_) {
        progress_(static_cast<double>(std::min(height_, (b + 1) * blockrows_)) / height_);
      }
      pipeline.giveback(b);
    }
    return WriteResult::DONE;
  }

 private:
  // The rows of block `b`, unfiltered, two pixels a byte.
  size_t pack(uint32_t b, uint8_t* raw) const {
    const uint32_t top = b * blockrows_;
    const uint32_t rows = std::min(blockrows_, height_ - top);
    for (uint32_t r = 0; r < rows; r++) {
      uint8_t* out = raw + r * rowbytes_;
      const uint8_t* in = pixels_ + static_cast<size_t>(top + r) * width_;
      out[0] = 0;
      for (uint32_t x = 0; x + 1 < width_; x += 2) {
        out[1 + x / 2] = static_cast<uint8_t>((in[x] & 15) << 4 | (in[x + 1] & 15));
      }
      if (width_ % 2 != 0) out[rowbytes_ - 1] = static_cast<uint8_t>((in[width_ - 1] & 15) << 4);
    }
    return rows * rowbytes_;
  }

  // Whether samples across the block keep nearly their length deflated, as
  // random colours do: such a block is stored.
  static bool undeflatable(Scratch& s, size_t n) {
    size_t in = 0;
    size_t out = 0;
    for (size_t k = 0; k < SAMPLES; k++) {
      const size_t at = k * (n / SAMPLES);
      const size_t length = std::min(SAMPLE, n - at);
      const size_t got = s.quick.run(s.raw.data() + at, length, s.out.data(), s.out.size(), false);
      in += length;
      out += got == 0 ? length : got;
    }
    return out * 100 >= in * KEPT_PERCENT;
  }

  void encode(Scratch& s, size_t n, bool last, std::vector<uint8_t>& data) {
    if (!undeflatable(s, n)) {
      size_t length = s.byruns.run(s.raw.data(), n, s.out.data(), n / RUNS_SHARE, last);
      if (length == 0) length = s.normal.run(s.raw.data(), n, s.out.data(), s.out.size(), last);
      if (length > 0 && length < n) {
        data.insert(data.end(), s.out.data(), s.out.data() + length);
        return;
      }
    }
    appendstored(data, s.raw.data(), n, last);
  }

  void deflateblock(uint32_t b, Slot& slot, Scratch& s) {
    slot.ok = false;
    try {
      if (!s.start(blockrows_ * rowbytes_)) return;
      const size_t n = pack(b, s.raw.data());
      slot.rawbytes = n;
      slot.adler = adler32_z(1, s.raw.data(), n);
      slot.data.clear();
      if (b == 0) slot.data.assign(ZLIB_HEADER, ZLIB_HEADER + sizeof ZLIB_HEADER);
      encode(s, n, b + 1 == count_, slot.data);
      slot.crc = chunkcrc("IDAT", slot.data.data(), slot.data.size());
      slot.ok = true;
    } catch (const std::bad_alloc&) {
      slot.ok = false;
    }
  }

  // A block as an IDAT chunk, the last with the Adler-32 of every row after it.
  bool writeblock(const Slot& slot, bool last, uLong adler, uint64_t& offset) {
    uint8_t trailer[4];
    putbe32(trailer, static_cast<uint32_t>(adler));
    const size_t length = slot.data.size() + (last ? sizeof trailer : 0);
    const uint32_t crc =
        last ? static_cast<uint32_t>(crc32(slot.crc, trailer, sizeof trailer)) : slot.crc;
    uint8_t head[CHUNK_HEAD];
    putchunkhead(head, "IDAT", length);
    uint8_t tail[4];
    putbe32(tail, crc);
    offset += CHUNK_FRAME + length;
    return file_.write(head, sizeof head) && file_.write(slot.data.data(), slot.data.size()) &&
           (!last || file_.write(trailer, sizeof trailer)) && file_.write(tail, sizeof tail);
  }

  ByteSink& file_;
  const uint8_t* pixels_;
  uint32_t width_;
  uint32_t height_;
  const Progress& progress_;
  size_t rowbytes_;
  uint32_t blockrows_;
  uint32_t count_;
  uint32_t threads_;
  std::unique_ptr<Scratch[]> scratch_;
  std::vector<Slot> slots_;
};

}  // namespace

WriteResult writeimagedata(ByteSink& file, const uint8_t* pixels, uint32_t width, uint32_t height,
                           const Progress& progress, uint64_t& offset, BlockStarts& blocks) {
  return ImageDataWriter(file, pixels, width, height, progress).write(offset, blocks);
}
