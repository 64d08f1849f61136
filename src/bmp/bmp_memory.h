#pragma once

#include <cstdint>
#include <vector>

class Buffer;

// Pictures as BMP files held in memory, as the desktop's clipboard passes
// them between programs.

// The 4-bit BMP file of `picture`, as a save writes it; empty when the
// memory for it could not be had.
std::vector<uint8_t> encodebmpbytes(const Buffer& picture);

// The picture of a BMP file's bytes in a new store, its pixels in display
// colours as an open reads them; null for bytes that are no picture the
// reader takes and when the store cannot be had.
Buffer* decodebmpbytes(const std::vector<uint8_t>& bytes);
