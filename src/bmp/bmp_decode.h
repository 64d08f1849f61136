#pragma once

#include <cstdint>

#include "bmp/bmp_reader.h"

// Told of each file row whose number is a multiple of 10 as it is reached.
using BmpProgress = void (*)(uint32_t row, uint32_t rows);

class Buffer;

// Decodes the pixel data of a checked file into `store`, width x height
// display colours, row 0 at the top. Uncompressed rows are written whole,
// white where a short file ends, so their store need not be made white
// first (bmpwriteswhole); pixels that an RLE code skips keep what the store
// held. False when the memory to read the file in blocks cannot be had.
bool bmpwriteswhole(const BmpInfo& info);
bool decodebmp(const BmpFile& file, const BmpInfo& info, Buffer& store, BmpProgress progress);
