#include "png/png_inflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "png/png_chunks.h"
#include "png/png_pipeline.h"
#include "store/storefill.h"

namespace {

// The threads that inflate, and the blocks done ahead of the store's filling.
constexpr uint32_t MOST_THREADS = 16;
constexpr uint32_t AHEAD = 4;
// The raw bytes of a block taken at most, twice the writer's blocks, and
// the deflated bytes of a block at most for that many raw ones (those of
// stored deflate blocks and a little more), so that a file's pxRA cannot
// make the reader hold much memory.
constexpr size_t MOST_RAW = 512 * 1024;
size_t mostdeflated(size_t raw) {
  return raw + raw / 64 + 1024;
}

// zlib's header: deflate with a window of at most 32K, no preset dictionary.
bool zlibheader(const uint8_t* at) {
  return (at[0] & 15) == 8 && (at[0] >> 4) <= 7 && (at[1] & 0x20) == 0 &&
         (at[0] * 256 + at[1]) % 31 == 0;
}

// A raw inflate stream kept from block to block.
class Inflater {
 public:
  Inflater() = default;
  ~Inflater() {
    if (ready_) inflateEnd(&z_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  bool start() {
    if (!ready_) ready_ = inflateInit2(&z_, -15) == Z_OK;
    return ready_;
  }

  // Whether `n` bytes inflate to exactly `room` bytes at `out`, all of them
  // used: ending with the final deflate block when `last`, otherwise at a
  // byte boundary between deflate blocks, none of them final. A fresh
  // stream refuses a distance back past its start.
  bool run(const uint8_t* in, size_t n, uint8_t* out, size_t room, bool last) {
    if (inflateReset(&z_) != Z_OK) return false;
    z_.next_in = const_cast<uint8_t*>(in);
    z_.avail_in = static_cast<uInt>(n);
    z_.next_out = out;
    z_.avail_out = static_cast<uInt>(room);
    if (last) {
      return inflate(&z_, Z_FINISH) == Z_STREAM_END && z_.avail_in == 0 && z_.avail_out == 0;
    }
    // Inflated a deflate block at a time, so that the stream is seen to stop
    // between two. data_type: the bits left of the last byte, 64 in the
    // final block, 128 between blocks.
    int result = Z_OK;
    while (result == Z_OK && z_.avail_in > 0) result = inflate(&z_, Z_BLOCK);
    return result == Z_OK && z_.avail_in == 0 && z_.avail_out == 0 &&
           (z_.data_type & (128 | 64 | 63)) == 128;
  }

 private:
  z_stream z_{};
  bool ready_ = false;
};

// What a thread keeps from block to block.
struct Scratch {
  std::vector<uint8_t> chunk;
  std::vector<uint8_t> raw;
  Inflater inflater;
};

// One block's rows in display colours, and what the whole stream's check needs.
struct Slot {
  std::vector<uint8_t> pixels;
  uLong adler = 1;
  size_t rawbytes = 0;
  uint32_t trailer = 0;  // the last block's: the stream's Adler-32
  bool ok = false;
};

class BlockReader {
 public:
  BlockReader(const ByteSource& file, const IndexedImage& image, const Progress& progress)
      : file_(file), image_(image), progress_(progress) {
    rowbytes_ = 1 + (static_cast<size_t>(image.width) + 1) / 2;
    threads_ = BlockPipeline::threadsfor(MOST_THREADS);
  }

  // Whether the file has pxRA and its blocks lie where its image data do.
  bool prepare() {
    if (!readstarts(file_, image_.height, blocks_) ||
        static_cast<uint64_t>(blocks_.rows) * rowbytes_ > std::max(MOST_RAW, rowbytes_)) {
      return false;
    }
    const uint64_t first = firstimagedata(file_);
    if (first == 0 || blocks_.starts.front() != first) return false;
    for (size_t b = 0; b < blocks_.starts.size(); b++) {
      const uint64_t start = blocks_.starts[b];
      const uint64_t end = b + 1 < blocks_.starts.size() ? blocks_.starts[b + 1] : blocks_.end;
      if (start > end || end - start < CHUNK_FRAME) return false;
    }
    try {
      scratch_ = std::make_unique<Scratch[]>(threads_ + 1);
      slots_.resize(threads_ + AHEAD);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }

  ReadResult read(std::unique_ptr<Buffer>& store) {
    BlockPipeline pipeline(static_cast<uint32_t>(blocks_.starts.size()),
                           static_cast<uint32_t>(slots_.size()),
                           [this](uint32_t b, uint32_t slot, uint32_t worker) {
                             inflateblock(b, slots_[slot], scratch_[worker]);
                           });
    pipeline_ = &pipeline;
    pipeline.start(threads_);
    store = Buffer::create(
        image_.width, image_.height,
        [this](uint32_t first, uint32_t count, uint8_t* to) { fill(first, count, to); });
    if (store == nullptr) return ReadResult::NOROOM;
    if (failed_ || next_ != image_.height) return ReadResult::REFUSED;
    return ReadResult::DONE;
  }

 private:
  uint32_t rowsof(uint32_t b) const {
    return std::min(blocks_.rows, image_.height - b * blocks_.rows);
  }

  // Store rows first ... first + count - 1, asked for in order from the top;
  // asked for again from the top (the store moved to memory), the reading
  // gives up and the file is read the ordinary way.
  void fill(uint32_t first, uint32_t count, uint8_t* to) {
    if (first != next_) failed_ = true;
    const size_t width = image_.width;
    for (uint32_t row = first; row < first + count;) {
      const uint32_t b = row / blocks_.rows;
      const uint32_t end = std::min(first + count, (b + 1) * blocks_.rows);
      uint8_t* out = to + (row - first) * width;
      const Slot* slot = failed_ ? nullptr : takeblock(b);
      if (slot == nullptr) {
        std::fill_n(out, (end - row) * width, STORE_WHITE);
      } else {
        std::memcpy(out, slot->pixels.data() + (row - b * blocks_.rows) * width,
                    (end - row) * width);
      }
      for (uint32_t r = (row + 9) / 10 * 10; r < end; r += 10) tell(r);
      row = end;
    }
    next_ = first + count;
  }

  // Block `b` done, its Adler-32 added to the stream's, checked after the
  // last; null when it did not check out.
  const Slot* takeblock(uint32_t b) {
    if (taken_ == b + 1) return &slots_[slot_];
    if (taken_ > 0) pipeline_->giveback(taken_ - 1);
    slot_ = pipeline_->take(b);
    taken_ = b + 1;
    const Slot& slot = slots_[slot_];
    adler_ = b == 0 ? slot.adler
                    : adler32_combine(adler_, slot.adler, static_cast<z_off_t>(slot.rawbytes));
    if (!slot.ok || (taken_ == blocks_.starts.size() && adler_ != slot.trailer)) {
      failed_ = true;
      return nullptr;
    }
    return &slot;
  }

  void tell(uint32_t row) const {
    if (progress_) progress_(static_cast<double>(row) / image_.height);
  }

  // The chunk of block `b` read and its CRC checked: its deflate data, the
  // zlib header left out of the first and the Adler-32 out of the last.
  bool readchunk(uint32_t b, Scratch& s, Slot& slot, const uint8_t*& data, size_t& n) const {
    const uint64_t start = blocks_.starts[b];
    const bool last = b + 1 == blocks_.starts.size();
    const uint64_t end = last ? blocks_.end : blocks_.starts[b + 1];
    const uint64_t length = end - start - CHUNK_FRAME;
    if (length > mostdeflated(slot.rawbytes) + (b == 0 ? 2 : 0) + (last ? 4 : 0)) return false;
    s.chunk.resize(end - start);
    uint8_t* chunk = s.chunk.data();
    if (file_.readat(start, chunk, s.chunk.size()) != s.chunk.size() || getbe32(chunk) != length ||
        std::memcmp(chunk + 4, "IDAT", 4) != 0 ||
        getbe32(chunk + CHUNK_HEAD + length) != chunkcrc("IDAT", chunk + CHUNK_HEAD, length)) {
      return false;
    }
    data = chunk + CHUNK_HEAD;
    n = length;
    if (b == 0) {
      if (n < 2 || !zlibheader(data)) return false;
      data += 2;
      n -= 2;
    }
    if (last) {
      if (n < 4) return false;
      n -= 4;
      slot.trailer = getbe32(data + n);
    }
    return true;
  }

  // The block's rows, unfiltered, each index one of the palette's, to display colours.
  bool convert(const Scratch& s, Slot& slot, uint32_t rows) const {
    const uint8_t* raw = s.raw.data();
    for (uint32_t r = 0; r < rows; r++, raw += rowbytes_) {
      if (raw[0] != 0) return false;
      if (image_.entries < 16) {
        for (uint32_t x = 0; x < image_.width; x++) {
          if ((raw[1 + x / 2] >> (x % 2 == 0 ? 4 : 0) & 15) >= image_.entries) return false;
        }
      }
      image_.pairs->decode(raw + 1, image_.width,
                           slot.pixels.data() + static_cast<size_t>(r) * image_.width);
    }
    return true;
  }

  void inflateblock(uint32_t b, Slot& slot, Scratch& s) const {
    slot.ok = false;
    const uint32_t rows = rowsof(b);
    slot.rawbytes = rows * rowbytes_;
    try {
      const uint8_t* data = nullptr;
      size_t n = 0;
      if (!s.inflater.start() || !readchunk(b, s, slot, data, n)) return;
      s.raw.resize(slot.rawbytes);
      if (!s.inflater.run(data, n, s.raw.data(), slot.rawbytes, b + 1 == blocks_.starts.size())) {
        return;
      }
      slot.adler = adler32_z(1, s.raw.data(), slot.rawbytes);
      slot.pixels.resize(static_cast<size_t>(rows) * image_.width);
      slot.ok = convert(s, slot, rows);
    } catch (const std::bad_alloc&) {
      slot.ok = false;
    }
  }

  const ByteSource& file_;
  const IndexedImage& image_;
  const Progress& progress_;
  size_t rowbytes_;
  uint32_t threads_;
  BlockStarts blocks_;
  std::unique_ptr<Scratch[]> scratch_;
  std::vector<Slot> slots_;
  BlockPipeline* pipeline_ = nullptr;
  uint32_t next_ = 0;   // the next store row the fill is to give
  uint32_t taken_ = 0;  // 1 + the block last taken, or 0
  uint32_t slot_ = 0;   // its slot
  uLong adler_ = 1;
  bool failed_ = false;
};

}  // namespace

ReadResult readblocks(const ByteSource& file, const IndexedImage& image, const Progress& progress,
                      std::unique_ptr<Buffer>& store) {
  BlockReader reader(file, image, progress);
  if (!reader.prepare()) return ReadResult::REFUSED;
  return reader.read(store);
}
