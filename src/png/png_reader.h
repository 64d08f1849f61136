#pragma once

#include <cstddef>
#include <cstdint>

#include "format/format.h"

// Whether the first bytes are the PNG signature.
bool claimspng(const uint8_t* first, size_t length);

// Reads a PNG of any colour type, bit depth and interlacing into display
// colours: transparency composed over white, 16-bit samples reduced to 8,
// each colour the nearest of the picture's, so that a palette of the
// picture's colours keeps its indexes. Memory beyond the store is a few rows.
// A file that libspng finds corrupt anywhere, its last row included, is
// refused.
ReadResult readpng(const ByteSource& file, const Progress& progress, Picture& picture);
