#pragma once

#include <cstddef>
#include <cstdint>

#include "format/format.h"

// Whether the first bytes are the PNG signature.
bool claimspng(const uint8_t* first, size_t length);

// Reads a PNG of any colour type, bit depth and interlacing into display
// colours: transparency composed over white, 16-bit samples reduced to 8; a
// palette of at most sixteen entries is the picture's own, each index kept as
// its value; any other colour is the nearest of the colours matched to
// (Picture::match). Memory beyond the store is a few rows.
// A file that libspng finds corrupt anywhere, its last row included, is
// refused.
ReadResult readpng(const ByteSource& file, const Progress& progress, Picture& picture);
