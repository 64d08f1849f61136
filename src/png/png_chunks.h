#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "format/bytes.h"

// The pieces of a PNG file that the program's writer and its reader of
// blocks share: the signature, chunks, and the private chunk pxRA that
// tells where the blocks of the image data start.

constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// A chunk's length, type and CRC around its data.
constexpr size_t CHUNK_HEAD = 8;
constexpr size_t CHUNK_FRAME = 12;

// The IEND chunk, which ends every PNG file, as its bytes.
constexpr uint8_t IEND_CHUNK[CHUNK_FRAME] = {0,   0,   0,    0,    'I',  'E',
                                             'N', 'D', 0xAE, 0x42, 0x60, 0x82};

void putbe32(uint8_t* at, uint32_t value);
uint32_t getbe32(const uint8_t* at);

// The CRC of a chunk of `type` whose data begins with `data`; further data
// is added by crc32 on the result.
uint32_t chunkcrc(const char* type, const uint8_t* data, size_t length);

// The length and type that start a chunk, into CHUNK_HEAD bytes.
void putchunkhead(uint8_t* head, const char* type, size_t length);

// One chunk: length, type, data, CRC; `offset` counts the bytes written.
bool writechunk(ByteSink& file, const char* type, const uint8_t* data, size_t length,
                uint64_t& offset);

// Where the first IDAT chunk starts, the chunks before it walked from the
// signature; 0 when there is none among the first few chunks.
uint64_t firstimagedata(const ByteSource& file);

// pxRA: the image data in blocks of `rows` rows (the last may be shorter),
// each block an IDAT chunk of its own that starts at `starts[b]` in the
// file, its deflated rows inflatable apart from the other blocks: a block
// starts a fresh deflate stream and ends at a byte boundary between deflate
// blocks (the last with the final one). The chunk comes right before IEND;
// its data are the starts, eight bytes each, then the rows, four, so that
// a reader finds it from the file's end.
struct BlockStarts {
  uint32_t rows = 0;
  std::vector<uint64_t> starts;
  uint64_t end = 0;  // where pxRA starts, right after the last block
};

constexpr const char* PXRA = "pxRA";

// pxRA's data.
std::vector<uint8_t> encodestarts(const BlockStarts& blocks);

// The blocks of a file `height` rows high, read from pxRA before its
// IEND, its CRC checked; false when the file ends otherwise or the chunk
// does not describe `height` rows.
bool readstarts(const ByteSource& file, uint32_t height, BlockStarts& blocks);
