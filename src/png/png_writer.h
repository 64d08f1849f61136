#pragma once

#include <cstdint>

#include "format/format.h"

// Writes the pixels as a 4-bit indexed PNG, not interlaced, whose palette is
// the file colours `entries` of the sixteen values (as filecolors gives them
// for a picture's colours), so that each pixel's index is its value.
// The rows are deflated in blocks on several threads (png_deflate.h), and
// the private chunk pxRA before IEND tells where each block starts, so that
// the program's reader inflates the blocks apart (png_blocks.h). Every other
// reader sees an ordinary PNG.
WriteResult writepng(ByteSink& file, const uint8_t* pixels, uint32_t width, uint32_t height,
                     const Palette& entries, const Progress& progress);
