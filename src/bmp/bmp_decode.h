#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "bmp/bmp_reader.h"

// Told of each file row whose number is a multiple of 10 as it is reached.
using BmpProgress = std::function<void(uint32_t row, uint32_t rows)>;

class Buffer;

// Reads the pixels of a checked file into a new store of its size: display
// colours, row 0 at the top. Plain rows are decoded straight into the store
// as it is made, so each of its bytes is written once; run-length codes are
// laid over a white store. Pixels that the file does not hold (a short file,
// rows an RLE code skips) are white. Null when the store or the blocks the
// file is read through cannot be had.
std::unique_ptr<Buffer> decodebmp(const ByteSource& file, const BmpInfo& info,
                                  const BmpProgress& progress);
