#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "format/bytes.h"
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

// What a reader made of a file: the pixels in a new store, and the file's own
// colours as 0xRRGGBB by file index (empty where it has none, a true-colour
// file), for a picture that takes a file's palette as its own.
struct Picture {
  std::unique_ptr<Buffer> store;
  uint32_t width = 0;
  uint32_t height = 0;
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
  // Writes `width` x `height` display colours, row 0 at the top.
  WriteResult (*write)(ByteSink& file, const uint8_t* pixels, uint32_t width, uint32_t height,
                       const Progress& progress);
};
