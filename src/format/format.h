#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "format/bytes.h"
#include "platform/palette.h"
#include "store/buffer.h"

// A picture format: a test of a file's first bytes, a reader and a writer,
// one row of the table in files/formats.cpp. The pixels the program holds are
// display colours 0-15; a reader takes a file's colours to them, a writer
// writes them.

// Told of the fraction of the rows read or written, from 0 to 1, where the
// progress bar is drawn; may be empty.
using Progress = std::function<void(double fraction)>;

// How many of a file's first bytes the formats' tests are given (fewer for a
// shorter file).
constexpr size_t FORMAT_TEST_BYTES = 16;

// What a reader made of a file: the pixels in a new store, the colours of
// their values, and the file's own palette as 0xRRGGBB by file index (empty
// where it has none, a true-colour file). A palette of at most sixteen
// entries is the picture's own: every index is kept, and `colors` are its
// entries (by the value each index is read as; the values without an entry
// keep their VGA colours), and `entries` the file's own colours of those
// values, which a save writes back. The colours of any other file are matched
// to the nearest of `match`, which become `colors`.
struct Picture {
  std::unique_ptr<Buffer> store;
  uint32_t width = 0;
  uint32_t height = 0;
  Palette match = VGA_PALETTE;  // given to the reader
  Palette colors = VGA_PALETTE;
  std::optional<Palette> entries;
  std::vector<uint32_t> palette;
};

enum class ReadResult {
  DONE,     // the picture was read
  REFUSED,  // no picture the reader takes
  NOROOM,   // no room for its store or the memory its reading needs
};

enum class WriteResult {
  DONE,      // every byte was handed to the sink
  FAILED,    // the sink refused a write
  NOMEMORY,  // the memory the encoding needs could not be had
};

struct Format {
  const char* name;       // as the user knows it, "BMP"
  const char* extension;  // the names the writer is chosen for, in any case
  // Whether the first bytes (up to FORMAT_TEST_BYTES) are this format's.
  bool (*claims)(const uint8_t* first, size_t length);
  ReadResult (*read)(const ByteSource& file, const Progress& progress, Picture& picture);
  // Writes `width` x `height` display colours, row 0 at the top, with the
  // file colours `entries` of the values (filecolors gives those of a
  // picture's colours).
  WriteResult (*write)(ByteSink& file, const uint8_t* pixels, uint32_t width, uint32_t height,
                       const Palette& entries, const Progress& progress);
};
