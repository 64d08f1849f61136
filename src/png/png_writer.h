#pragma once

#include <cstdint>

#include "format/format.h"

// Writes the pixels as a 4-bit indexed PNG, not interlaced, whose palette is
// the picture's sixteen colours, so that each pixel's index is its colour.
// The rows are deflated in blocks on several threads, each block a raw
// deflate stream ending in a sync flush (the last one finished), joined into
// one zlib stream whose Adler-32 is combined from the blocks'; each block
// starts an IDAT chunk, and the private chunk pxRA before IEND records the
// rows of a block and where each block's chunk starts, so that the blocks
// can be inflated apart. Every other reader sees an ordinary PNG.
WriteResult writepng(ByteSink& file, const uint8_t* pixels, uint32_t width, uint32_t height,
                     const Progress& progress);
