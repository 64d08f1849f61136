#pragma once

#include <cstdint>

#include "bmp/bmp_reader.h"

// Told of each file row whose number is a multiple of 10 as it is reached.
using BmpProgress = void (*)(uint32_t row, uint32_t rows);

// Decodes the pixel data of a checked file into `pixels`: width x height
// display colours, row 0 at the top. Pixels that the file does not hold (a
// short file, rows an RLE code skips) keep what `pixels` held. False when
// the memory to read the file in blocks cannot be had.
bool decodebmp(const BmpFile& file, const BmpInfo& info, uint8_t* pixels, BmpProgress progress);
