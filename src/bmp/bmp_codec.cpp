#include "bmp/bmp_codec.h"

#include "bmp/bmp_decode.h"
#include "bmp/bmp_encoder.h"
#include "bmp/bmp_format.h"
#include "bmp/bmp_reader.h"

namespace {

bool claimsbmp(const uint8_t* first, size_t length) {
  return length >= 2 && first[0] == 'B' && first[1] == 'M';
}

ReadResult readbmp(const ByteSource& file, const Progress& progress, Picture& picture) {
  BmpInfo info;
  info.match = picture.match;
  if (!readbmpinfo(file, info)) return ReadResult::REFUSED;
  picture.store = decodebmp(file, info, [&progress](uint32_t row, uint32_t rows) {
    if (progress) progress(static_cast<double>(row) / rows);
  });
  if (picture.store == nullptr) return ReadResult::NOROOM;
  picture.width = info.width;
  picture.height = info.height;
  picture.palette.assign(info.filecolors, info.filecolors + info.entries);
  picture.colors = info.colors;
  picture.entries = info.kept;
  return ReadResult::DONE;
}

// The rows bottom row first, encoded in blocks on other threads while the
// blocks before are written; the progress as a row by row write would tell
// it, at every tenth picture row.
WriteResult writebmp(ByteSink& file, const uint8_t* pixels, uint32_t width, uint32_t height,
                     const Palette& entries, const Progress& progress) {
  BmpEncoder rows(pixels, width, height);
  if (!rows.ready()) return WriteResult::NOMEMORY;
  uint8_t header[BMP_HEADER_SIZE];
  writebmpheader(header, width, height, entries);
  if (!file.write(header, sizeof header)) return WriteResult::FAILED;
  uint32_t done = 0;  // picture rows written, from the bottom
  for (BmpEncoder::Block block; rows.next(block);) {
    for (uint32_t k = 0; k < block.rows && progress; k++) {
      const uint32_t i = height - 1 - done - k;
      if (i % 10 == 0) progress(static_cast<double>(height - i) / height);
    }
    done += block.rows;
    if (!file.write(block.bytes, block.length)) return WriteResult::FAILED;
  }
  return WriteResult::DONE;
}

}  // namespace

const Format BMP_FORMAT = {"BMP", ".bmp", claimsbmp, readbmp, writebmp};
