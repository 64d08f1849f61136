#include "bmp/bmp_decode.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <new>

#include "bmp/bmp_format.h"
#include "bmp/bmp_rows.h"
#include "store/buffer.h"
#include "store/storefill.h"

namespace {

// Pixel rows are read this many bytes at a time (at least one whole row).
constexpr uint64_t BLOCK = 256 * 1024;

// One colour channel of 16- and 32-bit pixels, widened to 8 bits by
// repeating its bits, as other readers do (5 bits 10011 become 10011100).
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  explicit Channel(uint32_t m) : mask(m) {
    if (mask == 0) return;
    shift = std::countr_zero(mask);
    bits = std::bit_width(mask >> shift);
  }
  uint8_t value(uint32_t pixel) const {
    if (bits == 0) return 0;
    const uint32_t v = (pixel & mask) >> shift;
    if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
    uint32_t wide = 0;
    for (int at = 8 - bits; at > -bits; at -= bits) wide |= at >= 0 ? v << at : v >> -at;
    return static_cast<uint8_t>(wide);
  }
};

class RowDecoder {
 public:
  explicit RowDecoder(const BmpInfo& info)
      : info_(info),
        red_(info.masks[0]),
        green_(info.masks[1]),
        blue_(info.masks[2]),
        matcher_(info.colors),
        pairs_(info.palette) {}

  // Decodes the pixels whose bytes all lie within the first `length` bytes
  // and returns how many they are.
  uint32_t decode(const uint8_t* row, uint64_t length, uint8_t* to) {
    const uint64_t whole = length * 8 / info_.bits;
    const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(whole, info_.width));
    const int bits = info_.bits;
    if (bits == 4) {
      pairs_.decode(row, count, to);
      return count;
    }
    for (uint32_t x = 0; x < count; x++) {
      if (bits <= 8) {
        const uint32_t bit = x * bits;
        const int index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
        to[x] = info_.palette[index];
      } else if (bits == 24) {
        const uint8_t* bgr = row + 3 * x;
        to[x] = static_cast<uint8_t>(matcher_.nearest(bgr[2], bgr[1], bgr[0]));
      } else {
        const uint32_t pixel = bits == 16 ? getle16(row + 2 * x) : getle32(row + 4 * x);
        to[x] = static_cast<uint8_t>(
            matcher_.nearest(red_.value(pixel), green_.value(pixel), blue_.value(pixel)));
      }
    }
    return count;
  }

 private:
  const BmpInfo& info_;
  Channel red_;
  Channel green_;
  Channel blue_;
  ColorMatcher matcher_;
  BmpPairs pairs_;
};

// Plain rows, decoded straight into the rows of a new store as it asks for
// them, top to bottom whichever way the file holds them; the file is read in
// blocks of whole rows. Pixels the file does not hold are white.
class PlainRows {
 public:
  PlainRows(const ByteSource& file, const BmpInfo& info, const BmpProgress& progress)
      : file_(file),
        info_(info),
        progress_(progress),
        stride_((static_cast<uint64_t>(info.width) * info.bits + 31) / 32 * 4),
        perblock_(std::max<uint64_t>(1, BLOCK / std::max<uint64_t>(stride_, 1))),
        decoder_(info) {}

  // Whether the block buffer could be had; rows asked for without it are
  // white.
  bool ready() const { return block_ != nullptr; }

  // The block buffer is the last memory a load needs, had once the store
  // has found its room.
  void fill(uint32_t first, uint32_t count, uint8_t* to) {
    if (block_ == nullptr) block_.reset(new (std::nothrow) uint8_t[perblock_ * stride_ + 1]);
    if (block_ == nullptr) {
      std::fill_n(to, static_cast<uint64_t>(count) * info_.width, STORE_WHITE);
      return;
    }
    for (uint32_t done = 0; done < count;) {
      const uint32_t rows = static_cast<uint32_t>(std::min<uint64_t>(perblock_, count - done));
      fillblock(first + done, rows, to + static_cast<uint64_t>(done) * info_.width);
      done += rows;
    }
  }

 private:
  // Store rows top ... top + rows - 1 from one read of the file.
  void fillblock(uint32_t top, uint32_t rows, uint8_t* to) {
    const uint32_t filefirst = info_.topdown ? top : info_.height - top - rows;
    const uint64_t got =
        file_.readat(info_.pixels + filefirst * stride_, block_.get(), rows * stride_);
    for (uint32_t r = 0; r < rows; r++) {
      const uint32_t row = top + r;
      if (row % 10 == 0) progress_(row, info_.height);
      const uint64_t start = (info_.topdown ? r : rows - 1 - r) * stride_;
      const uint64_t length = got > start ? std::min(stride_, got - start) : 0;
      uint8_t* out = to + static_cast<uint64_t>(r) * info_.width;
      const uint32_t decoded = decoder_.decode(block_.get() + start, length, out);
      std::fill(out + decoded, out + info_.width, STORE_WHITE);
    }
  }

  const ByteSource& file_;
  const BmpInfo& info_;
  BmpProgress progress_;
  const uint64_t stride_;
  const uint64_t perblock_;
  std::unique_ptr<uint8_t[]> block_;
  RowDecoder decoder_;
};

// The bytes from an offset to the end of the file, one at a time through a
// block buffer; -1 at the end.
class ByteStream {
 public:
  ByteStream(const ByteSource& file, uint64_t at)
      : file_(file), at_(at), block_(new (std::nothrow) uint8_t[BLOCK]) {}

  // Whether the block buffer could be had.
  bool ready() const { return block_ != nullptr; }

  int next() {
    if (used_ == filled_) {
      filled_ = file_.readat(at_, block_.get(), BLOCK);
      at_ += filled_;
      used_ = 0;
      if (filled_ == 0) return -1;
    }
    return block_[used_++];
  }

 private:
  const ByteSource& file_;
  uint64_t at_;
  std::unique_ptr<uint8_t[]> block_;
  size_t filled_ = 0;
  size_t used_ = 0;
};

// Run-length coded pixels, rows bottom-up: runs and literal groups of
// indexes, end of row, end of picture and jumps. Whatever lies beyond the
// picture is dropped and the decoding ends at the last row.
class RleDecoder {
 public:
  RleDecoder(const ByteSource& file, const BmpInfo& info, const BmpProgress& progress)
      : in_(file, info.pixels),
        info_(info),
        progress_(progress),
        four_(info.coding == BmpInfo::Rle4) {}

  // Whether the block buffer could be had.
  bool ready() const { return in_.ready(); }

  // Lays the codes over the pixels of a white store.
  void run(uint8_t* pixels) {
    pixels_ = pixels;
    progress_(0, info_.height);
    decode();
  }

 private:
  void decode() {
    for (;;) {
      const int count = in_.next();
      const int code = in_.next();
      if (count < 0 || code < 0) return;
      if (count > 0) {
        repeat(count, static_cast<uint8_t>(code));
      } else if (code == 0) {
        x_ = 0;
        if (!nextrows(1)) return;
      } else if (code == 1) {
        return;
      } else if (code == 2) {
        const int dx = in_.next();
        const int dy = in_.next();
        if (dx < 0 || dy < 0) return;
        x_ += dx;
        if (!nextrows(dy)) return;
      } else if (!literal(code)) {
        return;
      }
    }
  }

  void put(uint64_t x, int index) {
    if (x >= info_.width) return;
    const uint64_t row = info_.height - 1 - row_;
    pixels_[row * info_.width + x] = info_.palette[index];
  }

  void repeat(int count, uint8_t code) {
    const uint64_t end = std::min<uint64_t>(x_ + count, info_.width);
    for (uint64_t x = x_; x < end; x++) {
      put(x, four_ ? ((x - x_) % 2 == 0 ? code >> 4 : code & 15) : code);
    }
    x_ += count;
  }

  bool literal(int count) {
    const int bytes = four_ ? (count + 1) / 2 : count;
    for (int i = 0; i < bytes; i++) {
      const int byte = in_.next();
      if (byte < 0) return false;
      if (four_) {
        put(x_ + 2 * i, byte >> 4);
        if (2 * i + 1 < count) put(x_ + 2 * i + 1, byte & 15);
      } else {
        put(x_ + i, byte);
      }
    }
    x_ += count;
    // Literal groups end on a 16-bit boundary.
    return bytes % 2 == 0 || in_.next() >= 0;
  }

  bool nextrows(int rows) {
    for (int i = 0; i < rows; i++) {
      row_++;
      if (row_ >= info_.height) return false;
      if (row_ % 10 == 0) progress_(row_, info_.height);
    }
    return row_ < info_.height;
  }

  ByteStream in_;
  const BmpInfo& info_;
  uint8_t* pixels_ = nullptr;
  BmpProgress progress_;
  bool four_;
  uint64_t x_ = 0;
  uint32_t row_ = 0;
};

}  // namespace

std::unique_ptr<Buffer> decodebmp(const ByteSource& file, const BmpInfo& info,
                                  const BmpProgress& progress) {
  if (info.coding == BmpInfo::Rle8 || info.coding == BmpInfo::Rle4) {
    std::unique_ptr<Buffer> store = Buffer::create(info.width, info.height);
    if (store == nullptr || info.height == 0) return store;
    RleDecoder rle(file, info, progress);
    if (rle.ready()) {
      rle.run(store->data());
      return store;
    }
    return nullptr;
  }
  PlainRows rows(file, info, progress);
  std::unique_ptr<Buffer> store = Buffer::create(
      info.width, info.height,
      [&rows](uint32_t first, uint32_t count, uint8_t* to) { rows.fill(first, count, to); });
  if (store == nullptr || rows.ready() || info.width == 0 || info.height == 0) return store;
  return nullptr;
}
