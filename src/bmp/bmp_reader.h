#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "format/bytes.h"
#include "platform/palette.h"

// A picture file opened for reading in blocks.
class BmpFile : public ByteSource {
 public:
  BmpFile() = default;
  ~BmpFile() override;
  BmpFile(const BmpFile&) = delete;
  BmpFile& operator=(const BmpFile&) = delete;

  // Opens a regular file; false when it cannot be opened, or is a
  // directory, a device or a pipe, which notregular() then tells. Anything
  // but a regular file is refused before it is opened, so that opening it
  // has no effect of its own (a tape rewound, a pipe's writer woken).
  bool open(const char* filename);
  bool notregular() const { return notregular_; }
  uint64_t size() const override { return size_; }
  // Reads up to `length` bytes at `offset`; returns how many were there.
  size_t readat(uint64_t offset, uint8_t* to, size_t length) const override;

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  bool notregular_ = false;
};

// What a file's headers say, checked: a picture the reader can decode.
struct BmpInfo {
  enum Coding { Plain, Rle8, Rle4, Fields };
  uint32_t width = 0;
  uint32_t height = 0;
  bool topdown = false;
  int bits = 0;  // bits per pixel: 1, 2, 4, 8, 16, 24 or 32
  Coding coding = Plain;
  uint32_t masks[3] = {};         // red, green, blue of 16- and 32-bit pixels
  uint32_t entries = 0;           // the palette's entries read
  uint32_t filecolors[256] = {};  // the file's colour of each, as 0xRRGGBB
  uint8_t palette[256] = {};      // display colour of each palette index
  // Given: the colours that a file's colours are matched to, unless its
  // palette is kept (KEPT_ENTRIES).
  Palette match = VGA_PALETTE;
  // Read: the colours of the display colours the pixels are read as, the
  // file's own palette where it is kept, else `match`.
  Palette colors = VGA_PALETTE;
  // Read where the palette is kept: the file's colours of the values.
  std::optional<Palette> kept;
  uint64_t pixels = 0;  // file offset of the pixel data
};

// Reads and checks the headers and the palette. False refuses the file: not
// "BM", too short for its headers, a side above BUFFER_MAX_SIDE (every size a
// store takes is read), an unknown depth or compression, a palette or pixel
// offset outside the file. A palette of at most KEPT_ENTRIES entries is
// kept: file index f is display colour bmpcolor(f), the colour
// correspondence as for the program's own files, whose display colours
// without an entry have their VGA colours, and an index above 15 (none has
// an entry) is read as the colour nearest to black.
bool readbmpinfo(const ByteSource& file, BmpInfo& info);
