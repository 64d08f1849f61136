#include "bmp/bmp_decode.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <new>

#include "bmp/bmp_format.h"
#include "bmp/bmp_rows.h"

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
        pairs_(info.palette) {}

  // Decodes the pixels whose bytes all lie within the first `length` bytes.
  void decode(const uint8_t* row, uint64_t length, uint8_t* to) {
    const uint64_t whole = length * 8 / info_.bits;
    const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(whole, info_.width));
    const int bits = info_.bits;
    if (bits == 4) {
      pairs_.decode(row, count, to);
      return;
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
  }

 private:
  const BmpInfo& info_;
  Channel red_;
  Channel green_;
  Channel blue_;
  ColorMatcher matcher_;
  BmpPairs pairs_;
};

bool decodeplain(const BmpFile& file, const BmpInfo& info, uint8_t* pixels, BmpProgress progress) {
  const uint64_t stride = (static_cast<uint64_t>(info.width) * info.bits + 31) / 32 * 4;
  const uint64_t perblock = std::max<uint64_t>(1, BLOCK / std::max<uint64_t>(stride, 1));
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[perblock * stride + 1]);
  if (block == nullptr) return false;
  RowDecoder decoder(info);
  for (uint32_t first = 0; first < info.height; first += static_cast<uint32_t>(perblock)) {
    const uint32_t rows = static_cast<uint32_t>(std::min<uint64_t>(perblock, info.height - first));
    const uint64_t got = file.readat(info.pixels + first * stride, block.get(), rows * stride);
    for (uint32_t r = 0; r < rows; r++) {
      const uint32_t i = first + r;
      if (i % 10 == 0) progress(i, info.height);
      const uint64_t start = r * stride;
      const uint64_t length = got > start ? std::min(stride, got - start) : 0;
      const uint32_t row = info.topdown ? i : info.height - 1 - i;
      decoder.decode(block.get() + start, length, pixels + static_cast<uint64_t>(row) * info.width);
    }
  }
  return true;
}

// The bytes from an offset to the end of the file, one at a time through a
// block buffer; -1 at the end.
class ByteStream {
 public:
  ByteStream(const BmpFile& file, uint64_t at)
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
  const BmpFile& file_;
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
  RleDecoder(const BmpFile& file, const BmpInfo& info, uint8_t* pixels, BmpProgress progress)
      : in_(file, info.pixels),
        info_(info),
        pixels_(pixels),
        progress_(progress),
        four_(info.coding == BmpInfo::Rle4) {}

  bool run() {
    if (!in_.ready()) return false;
    progress_(0, info_.height);
    decode();
    return true;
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
  uint8_t* pixels_;
  BmpProgress progress_;
  bool four_;
  uint64_t x_ = 0;
  uint32_t row_ = 0;
};

}  // namespace

bool decodebmp(const BmpFile& file, const BmpInfo& info, uint8_t* pixels, BmpProgress progress) {
  if (info.height == 0) return true;
  if (info.coding == BmpInfo::Rle8 || info.coding == BmpInfo::Rle4) {
    return RleDecoder(file, info, pixels, progress).run();
  }
  return decodeplain(file, info, pixels, progress);
}
