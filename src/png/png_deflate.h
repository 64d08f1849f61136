#pragma once

#include <cstdint>

#include "format/format.h"
#include "png/png_chunks.h"

// Writes `height` rows of `width` display colours as the image data of a
// 4-bit indexed PNG, each pixel's index its colour, every row unfiltered (a
// palette's indexes are no quantities that the other filters could predict):
// blocks of about a quarter of a megabyte of rows, deflated apart on a
// thread a core (see BlockStarts), each an IDAT chunk, the first with the
// zlib header, the last with the Adler-32 of all the rows, combined from the
// blocks'. A block is stored as it is when samples of it do not deflate,
// deflated by runs when that takes no more than a 256th of its length (rows
// of one-pixel lines, which repeat at a distance too far for cheap codes),
// and by zlib's default strategy otherwise. `offset` is the file offset of
// the first chunk and comes back past the last; `blocks` tells where each
// block went.
WriteResult writeimagedata(ByteSink& file, const uint8_t* pixels, uint32_t width, uint32_t height,
                           const Progress& progress, uint64_t& offset, BlockStarts& blocks);
