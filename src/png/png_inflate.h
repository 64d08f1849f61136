#pragma once

#include <cstdint>
#include <memory>

#include "bmp/bmp_rows.h"
#include "format/format.h"
#include "store/buffer.h"

// A 4-bit indexed PNG, not interlaced, whose header and palette were read.
struct IndexedImage {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t entries = 0;             // the palette's
  const BmpPairs* pairs = nullptr;  // the display colours of each byte's two indexes
};

// Reads into a new store the image data of a PNG that the program wrote in
// blocks (see BlockStarts), the blocks inflated on a thread a core. It takes
// only a file whose every byte from the first IDAT chunk on is as the
// program writes it: each block an IDAT chunk whose CRC checks, its deflate
// data starting afresh and ending between deflate blocks at a byte boundary
// (the last with the final one and nothing after it), so that the stream
// inflates as one; exactly its rows, none filtered, each index one of the
// palette's; the zlib header and the Adler-32 of all the rows; pxRA and
// IEND at the end. DONE then; NOROOM when no store can be had; REFUSED for
// anything else, after which the file is read the ordinary way, which alone
// tells whether it is damaged.
ReadResult readblocks(const ByteSource& file, const IndexedImage& image, const Progress& progress,
                      std::unique_ptr<Buffer>& store);
