#include "png/png_reader.h"

#include <spng.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "bmp/bmp_format.h"
#include "bmp/bmp_rows.h"
#include "png/png_chunks.h"
#include "png/png_inflate.h"
#include "png/png_pipeline.h"
#include "store/buffer.h"
#include "store/storefill.h"

namespace {

// Chunks above this length are refused, and the ancillary chunks kept are
// bounded, so that a file cannot make the reader hold much memory.
constexpr size_t CHUNK_LIMIT = 64 * 1024 * 1024;
constexpr size_t CACHE_LIMIT = 16 * 1024 * 1024;

// The columns of Adam7's passes: the first column and the step.
constexpr uint32_t PASS_FIRST[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr uint32_t PASS_STEP[7] = {8, 8, 4, 4, 2, 2, 1};

// The decoded rows of a batch (whole rows, at least one), and the batches
// decoded ahead of the store's filling.
constexpr size_t BATCH_BYTES = 256 * 1024;
constexpr uint32_t BATCHES_AHEAD = 4;

// A colour composed over white by its alpha.
uint8_t overwhite(uint8_t value, uint8_t alpha) {
  return static_cast<uint8_t>((value * alpha + 255 * (255 - alpha) + 127) / 255);
}

struct SpngFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

// One pass of libspng over the file, handing out rows of display colours.
class PngRows {
 public:
  PngRows(const ByteSource& file, const Palette& match, const Progress& progress)
      : file_(file), progress_(progress), colors_(match), matcher_(match) {}

  // Reads the header and the palette; false refuses the file.
  bool start() {
    offset_ = 0;
    ctx_.reset(spng_ctx_new(0));
    if (ctx_ == nullptr) return false;
    spng_set_png_stream(ctx_.get(), readfile, this);
    spng_set_image_limits(ctx_.get(), BUFFER_MAX_SIDE, BUFFER_MAX_SIDE);
    spng_set_chunk_limits(ctx_.get(), CHUNK_LIMIT, CACHE_LIMIT);
    if (spng_get_ihdr(ctx_.get(), &ihdr_) != 0) return false;
    // Palette indexes are mapped straight from the rows of a plain file;
    // libspng expands an interlaced one.
    indexed_ = ihdr_.color_type == SPNG_COLOR_TYPE_INDEXED && ihdr_.interlace_method == 0;
    const int fmt = indexed_ ? SPNG_FMT_PNG : SPNG_FMT_RGBA8;
    const int flags = SPNG_DECODE_PROGRESSIVE | (indexed_ ? 0 : SPNG_DECODE_TRNS);
    if (ihdr_.color_type == SPNG_COLOR_TYPE_INDEXED && !readpalette()) return false;
    size_t size = 0;
    if (spng_decoded_image_size(ctx_.get(), fmt, &size) != 0) return false;
    rowbytes_ = size / std::max<uint32_t>(ihdr_.height, 1);
    row_.reset(new (std::nothrow) uint8_t[rowbytes_]);
    if (row_ == nullptr) return false;
    if (spng_decode_image(ctx_.get(), nullptr, 0, fmt, flags) != 0) return false;
    next_ = 0;
    return true;
  }

  uint32_t width() const { return ihdr_.width; }
  uint32_t height() const { return ihdr_.height; }
  bool interlaced() const { return ihdr_.interlace_method != 0; }
  bool failed() const { return failed_; }
  const std::vector<uint32_t>& palette() const { return palette_; }
  const Palette& colors() const { return colors_; }
  // The file's colours of the values where its palette is kept.
  const std::optional<Palette>& kept() const { return kept_; }

  // The file as a 4-bit indexed image, not interlaced, for the reader of
  // the program's own blocks; false for any other kind.
  bool indexedimage(IndexedImage& image) const {
    if (pairs_ == nullptr || interlaced()) return false;
    image = {ihdr_.width, ihdr_.height, static_cast<uint32_t>(palette_.size()), pairs_.get()};
    return true;
  }

  // Store rows first ... first + count - 1 of a plain file, asked for in
  // order from the top, again from the top should the store move. libspng
  // decodes the rows on a thread of its own a few batches ahead, so that the
  // decoding runs while the store takes the rows before.
  void fill(uint32_t first, uint32_t count, uint8_t* to) {
    if (first < next_) {
      ahead_.reset();
      taken_ = 0;
      if (!start()) failed_ = true;
    }
    for (uint32_t k = 0; k < count; k++) {
      uint8_t* out = to + static_cast<uint64_t>(k) * ihdr_.width;
      const uint8_t* row = failed_ ? nullptr : decodedrow(first + k);
      if (row == nullptr) {
        failed_ = true;
        std::fill_n(out, ihdr_.width, STORE_WHITE);
        continue;
      }
      convert(row, 0, 1, out);
      tell(first + k);
    }
    next_ = first + count;
  }

  // Every pass of an interlaced file over a white store.
  void passes(Buffer& store) {
    for (;;) {
      spng_row_info info{};
      const int next = spng_get_row_info(ctx_.get(), &info);
      if (next == SPNG_EOI) {
        finish();
        return;
      }
      if (next != 0) break;
      const int result = spng_decode_row(ctx_.get(), row_.get(), rowbytes_);
      if (result != 0 && result != SPNG_EOI) {
        failed_ = true;
        return;
      }
      const uint32_t pass = static_cast<uint32_t>(info.pass);
      uint8_t* out = store.writable(info.row_num, 0, ihdr_.width - 1);
      convert(row_.get(), PASS_FIRST[pass], PASS_STEP[pass], out);
      if (pass == 6) tell(info.row_num);
      if (result == SPNG_EOI) {
        finish();
        return;
      }
    }
    failed_ = true;
  }

 private:
  static int readfile(spng_ctx*, void* user, void* to, size_t length) {
    auto* self = static_cast<PngRows*>(user);
    const size_t read = self->file_.readat(self->offset_, static_cast<uint8_t*>(to), length);
    self->offset_ += read;
    return read == length ? 0 : SPNG_IO_EOF;
  }

  // The chunks after the image data, up to IEND, whose reading also checks
  // the last IDAT chunk's CRC.
  void finish() {
    if (spng_decode_chunks(ctx_.get()) != 0) failed_ = true;
  }

  // Whether row `row` was decoded: the last one ends the image, which
  // libspng tells with SPNG_EOI.
  bool decoded(int result, uint32_t row) const {
    return result == 0 || (result == SPNG_EOI && row + 1 == ihdr_.height);
  }

  // The display colour of each palette index: the index itself where the
  // palette is the picture's own (KEPT_ENTRIES), its entries composed over
  // white by the file's transparency the picture's colours; else the nearest
  // of the colours matched to. libspng reads an index without an entry as
  // colour 0.
  bool readpalette() {
    spng_plte plte{};
    if (spng_get_plte(ctx_.get(), &plte) != 0) return false;
    spng_trns trns{};
    const bool transparent = spng_get_trns(ctx_.get(), &trns) == 0;
    const bool kept = plte.n_entries <= KEPT_ENTRIES;
    Palette file = VGA_PALETTE;
    palette_.clear();
    for (uint32_t i = 0; i < plte.n_entries; i++) {
      const spng_plte_entry& e = plte.entries[i];
      const uint8_t alpha = transparent && i < trns.n_type3_entries ? trns.type3_alpha[i] : 255;
      const uint8_t red = overwhite(e.red, alpha);
      const uint8_t green = overwhite(e.green, alpha);
      const uint8_t blue = overwhite(e.blue, alpha);
      if (kept) file[i] = static_cast<uint32_t>(red << 16 | green << 8 | blue);
      values_[i] = static_cast<uint8_t>(kept ? i : matcher_.nearest(red, green, blue));
      palette_.push_back(static_cast<uint32_t>(e.red << 16 | e.green << 8 | e.blue));
    }
    if (kept) {
      // An interlaced file's pixels come as colours: each is the index of its
      // entry, the first of equal ones.
      colors_ = picturecolors(file);
      kept_ = file;
      matcher_ = ColorMatcher(colors_);
    }
    if (indexed_ && ihdr_.bit_depth == 4) pairs_ = std::make_unique<BmpPairs>(values_);
    return true;
  }

  // The rows of a batch as libspng decodes them, and whether all were.
  struct Batch {
    std::vector<uint8_t> rows;
    bool ok = false;
  };

  // Row `row` decoded, or null when it could not be.
  const uint8_t* decodedrow(uint32_t row) {
    if (ahead_ == nullptr && !startahead()) return nullptr;
    const uint32_t b = row / batchrows_;
    if (taken_ != b + 1) {
      if (taken_ > 0) ahead_->giveback(taken_ - 1);
      slot_ = ahead_->take(b);
      taken_ = b + 1;
    }
    const Batch& batch = batches_[slot_];
    return batch.ok ? batch.rows.data() + (row - b * batchrows_) * rowbytes_ : nullptr;
  }

  bool startahead() {
    batchrows_ =
        static_cast<uint32_t>(std::clamp<size_t>(BATCH_BYTES / rowbytes_, 1, ihdr_.height));
    const uint32_t count = (ihdr_.height + batchrows_ - 1) / batchrows_;
    try {
      batches_.resize(BATCHES_AHEAD);
      for (Batch& batch : batches_) batch.rows.resize(batchrows_ * rowbytes_);
      ahead_ = std::make_unique<BlockPipeline>(
          count, BATCHES_AHEAD,
          [this](uint32_t b, uint32_t slot, uint32_t) { decodebatch(b, batches_[slot]); }, false);
    } catch (const std::bad_alloc&) {
      return false;
    }
    ahead_->start(1);
    return true;
  }

  // The rows of batch `b`, the chunks after the image data read after the
  // last row.
  void decodebatch(uint32_t b, Batch& batch) {
    batch.ok = false;
    const uint32_t top = b * batchrows_;
    const uint32_t count = std::min(batchrows_, ihdr_.height - top);
    for (uint32_t k = 0; k < count; k++) {
      const int result = spng_decode_row(ctx_.get(), batch.rows.data() + k * rowbytes_, rowbytes_);
      if (!decoded(result, top + k)) return;
    }
    batch.ok = top + count < ihdr_.height || spng_decode_chunks(ctx_.get()) == 0;
  }

  // The pixels first, first + step, ... of a decoded row to display colours.
  void convert(const uint8_t* row, uint32_t first, uint32_t step, uint8_t* out) {
    if (pairs_ != nullptr && step == 1) {
      pairs_->decode(row, ihdr_.width, out);
      return;
    }
    const int bits = ihdr_.bit_depth;
    for (uint32_t x = first; x < ihdr_.width; x += step) {
      if (indexed_) {
        const uint32_t bit = x * bits;
        const int index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
        out[x] = values_[index];
      } else {
        const uint8_t* rgba = row + 4 * static_cast<size_t>(x);
        out[x] = static_cast<uint8_t>(matcher_.nearest(
            overwhite(rgba[0], rgba[3]), overwhite(rgba[1], rgba[3]), overwhite(rgba[2], rgba[3])));
      }
    }
  }

  void tell(uint32_t row) const {
    if (progress_ && row % 10 == 0) progress_(static_cast<double>(row) / ihdr_.height);
  }

  const ByteSource& file_;
  const Progress& progress_;
  std::unique_ptr<spng_ctx, SpngFree> ctx_;
  uint64_t offset_ = 0;
  spng_ihdr ihdr_{};
  bool indexed_ = false;
  size_t rowbytes_ = 0;
  std::unique_ptr<uint8_t[]> row_;
  uint8_t values_[256] = {};
  std::vector<uint32_t> palette_;
  Palette colors_;
  std::optional<Palette> kept_;
  std::unique_ptr<BmpPairs> pairs_;
  ColorMatcher matcher_;
  uint32_t next_ = 0;
  bool failed_ = false;
  // The batches decoded ahead, the thread that decodes them (which goes
  // first, before what it uses), the block taken last plus one, its slot.
  uint32_t batchrows_ = 1;
  std::vector<Batch> batches_;
  std::unique_ptr<BlockPipeline> ahead_;
  uint32_t taken_ = 0;
  uint32_t slot_ = 0;
};

// A new store of the rows that libspng decodes, or null when none can be had.
std::unique_ptr<Buffer> readrows(PngRows& rows) {
  if (rows.interlaced()) {
    std::unique_ptr<Buffer> store = Buffer::create(rows.width(), rows.height());
    if (store != nullptr) rows.passes(*store);
    return store;
  }
  return Buffer::create(
      rows.width(), rows.height(),
      [&rows](uint32_t first, uint32_t count, uint8_t* to) { rows.fill(first, count, to); });
}

}  // namespace

bool claimspng(const uint8_t* first, size_t length) {
  return length >= sizeof PNG_SIGNATURE &&
         std::memcmp(first, PNG_SIGNATURE, sizeof PNG_SIGNATURE) == 0;
}

ReadResult readpng(const ByteSource& file, const Progress& progress, Picture& picture) {
  PngRows rows(file, picture.match, progress);
  if (!rows.start()) return ReadResult::REFUSED;
  std::unique_ptr<Buffer> store;
  IndexedImage image;
  const ReadResult blocked =
      rows.indexedimage(image) ? readblocks(file, image, progress, store) : ReadResult::REFUSED;
  if (blocked == ReadResult::NOROOM) return ReadResult::NOROOM;
  if (blocked != ReadResult::DONE) {
    store.reset();
    store = readrows(rows);
    if (store == nullptr) return ReadResult::NOROOM;
    if (rows.failed()) return ReadResult::REFUSED;
  }
  picture.store = std::move(store);
  picture.width = rows.width();
  picture.height = rows.height();
  picture.palette = rows.palette();
  picture.colors = rows.colors();
  picture.entries = rows.kept();
  return ReadResult::DONE;
}
