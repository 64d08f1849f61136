#include <memory>

#include "bmp/bmp_decode.h"
#include "bmp/bmp_encoder.h"
#include "bmp/bmp_format.h"
#include "bmp/bmp_reader.h"
#include "bmp/bmp_rows.h"
#include "canvas/canvas.h"
#include "platform/graphics.h"
#include "safewrite/replacingfile.h"
#include "store/buffer.h"
#include "widgets/statusbar.h"

namespace {

void readprogress(uint32_t row, uint32_t rows) {
  drawprogress(static_cast<double>(row) / rows);
}

// Writes the 4-bit file of `width` x `height` `pixels` through `file`.
int writebitmap(ReplacingFile& file, const char* filename, const uint8_t* pixels, uint32_t width,
                uint32_t height) {
  if (!file.open(filename)) return 0;
  BmpEncoder rows(pixels, width, height);
  if (!rows.ready()) {
    file.giveup(WriteFailure::NO_MEMORY);
    return 0;
  }
  uint8_t header[BMP_HEADER_SIZE];
  writebmpheader(header, width, height);
  if (!file.write(header, sizeof header)) return 0;
  uint32_t done = 0;  // picture rows written, from the bottom
  for (BmpEncoder::Block block; rows.next(block);) {
    // The progress bar as a row by row save draws it, at every tenth row.
    for (uint32_t k = 0; k < block.rows; k++) {
      const uint32_t i = height - 1 - done - k;
      if (i % 10 == 0) drawprogress(static_cast<double>(height - i) / height);
    }
    done += block.rows;
    if (!file.write(block.bytes, block.length)) return 0;
  }
  return file.commit() ? 1 : 0;
}

}  // namespace

// Writes the picture as a 4-bit file of the sixteen colours, bottom row
// first, two pixels a byte, the rows encoded from the store's bytes in blocks
// on other threads while the blocks before are written. The file replaces an
// existing one only once it is complete, so a failed save leaves the old file
// as it was.
int Canvas::savebitmap(const char* filename, WriteFailure& failure) {
  ReplacingFile file;
  const int saved = writebitmap(file, filename, buffer->data(), width, height);
  failure = file.failure();
  return saved;
}

int Canvas::savebitmap(const char* filename) {
  WriteFailure failure;
  return savebitmap(filename, failure);
}

// Replaces the picture by a file's (see LOAD_DONE and the other results). On
// any result but LOAD_DONE the picture, its size and the scroll position stay
// as they were.
LoadResult Canvas::loadbitmap(const char* filename) {
  BmpFile file;
  if (!file.open(filename)) return file.notregular() ? LOAD_REFUSED : LOAD_NOTFOUND;
  BmpInfo info;
  if (!readbmpinfo(file, info)) return LOAD_REFUSED;
  std::unique_ptr<Buffer> loaded(decodebmp(file, info, readprogress));
  if (loaded == nullptr) return LOAD_NOROOM;
  drawprogress(1.0);
  delete buffer;
  buffer = loaded.release();
  width = info.width;
  height = info.height;
  xbegin = 0;
  ybegin = 0;
  return LOAD_DONE;
}
