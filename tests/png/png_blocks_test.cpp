// The program's PNGs read by blocks on several threads (pxRA), and every
// file that is not exactly as the program writes them read the ordinary way:
// a damaged file refused, a file whose pxRA lies read as any other reader
// reads it.

#include <zlib.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "files/picturefiles.h"
#include "png/png_chunks.h"
#include "png/png_codec.h"
#include "png/png_inflate.h"
#include "support/storetest.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Chunk {
  std::string type;
  Bytes data;
};

std::vector<Chunk> chunksof(const Bytes& file) {
  std::vector<Chunk> chunks;
  for (size_t at = sizeof PNG_SIGNATURE; at + CHUNK_FRAME <= file.size();) {
    const uint32_t length = getbe32(&file[at]);
    if (file.size() - at - CHUNK_FRAME < length) break;
    chunks.push_back({std::string(file.begin() + at + 4, file.begin() + at + 8),
                      Bytes(file.begin() + at + 8, file.begin() + at + 8 + length)});
    at += CHUNK_FRAME + length;
  }
  return chunks;
}

void append(Bytes& file, const Chunk& chunk) {
  uint8_t word[4];
  putbe32(word, static_cast<uint32_t>(chunk.data.size()));
  file.insert(file.end(), word, word + 4);
  file.insert(file.end(), chunk.type.begin(), chunk.type.end());
  file.insert(file.end(), chunk.data.begin(), chunk.data.end());
  putbe32(word, chunkcrc(chunk.type.c_str(), chunk.data.data(), chunk.data.size()));
  file.insert(file.end(), word, word + 4);
}

Bytes fileof(const std::vector<Chunk>& chunks) {
  Bytes file(PNG_SIGNATURE, PNG_SIGNATURE + sizeof PNG_SIGNATURE);
  for (const Chunk& chunk : chunks) append(file, chunk);
  return file;
}

uint32_t dimension(const Bytes& file, size_t at) {
  return getbe32(&file[16 + at]);
}

// The image data of a file inflated: its rows with their filter bytes.
Bytes rawrows(const Bytes& file) {
  Bytes deflated;
  for (const Chunk& chunk : chunksof(file)) {
    if (chunk.type == "IDAT") deflated.insert(deflated.end(), chunk.data.begin(), chunk.data.end());
  }
  uLongf length = (dimension(file, 0) + 1) / 2 + 1;
  length *= dimension(file, 4);
  Bytes raw(length);
  EXPECT_EQ(uncompress(raw.data(), &length, deflated.data(), deflated.size()), Z_OK);
  return raw;
}

// How the test deflates a file's rows again into blocks: each its own raw
// stream, or one stream flushed at each block's end, whose blocks may point
// back into the ones before.
enum class Streams { APART, ONE };

// The file with its image data deflated again in blocks of `rows` rows from
// `raw`, pxRA telling where they start.
Bytes reblocked(const Bytes& file, const Bytes& raw, uint32_t rows, Streams streams) {
  const size_t rowbytes = (dimension(file, 0) + 1) / 2 + 1;
  const uint32_t height = dimension(file, 4);
  std::vector<Chunk> head;
  for (const Chunk& chunk : chunksof(file)) {
    if (chunk.type != "IDAT" && chunk.type != "pxRA" && chunk.type != "IEND") head.push_back(chunk);
  }
  Bytes out = fileof(head);
  BlockStarts blocks;
  blocks.rows = rows;
  z_stream z{};
  deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  for (uint32_t top = 0; top < height; top += rows) {
    const bool last = top + rows >= height;
    if (streams == Streams::APART) deflateReset(&z);
    Bytes data = top == 0 ? Bytes{0x78, 0x9C} : Bytes{};
    const size_t at = data.size();
    const size_t n = (std::min(height, top + rows) - top) * rowbytes;
    data.resize(at + deflateBound(&z, n) + 64);
    z.next_in = const_cast<uint8_t*>(&raw[top * rowbytes]);
    z.avail_in = static_cast<uInt>(n);
    z.next_out = &data[at];
    z.avail_out = static_cast<uInt>(data.size() - at);
    deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    data.resize(data.size() - z.avail_out);
    if (last) {
      uint8_t adler[4];
      putbe32(adler, static_cast<uint32_t>(adler32_z(1, raw.data(), raw.size())));
      data.insert(data.end(), adler, adler + 4);
    }
    blocks.starts.push_back(out.size());
    append(out, {"IDAT", data});
  }
  deflateEnd(&z);
  append(out, {PXRA, encodestarts(blocks)});
  append(out, {"IEND", {}});
  return out;
}

// The rows filtered Up but the first, as another writer might.
Bytes filteredup(const Bytes& file, const Bytes& raw) {
  const size_t rowbytes = (dimension(file, 0) + 1) / 2 + 1;
  Bytes up = raw;
  for (size_t at = rowbytes; at < raw.size(); at += rowbytes) {
    up[at] = 2;
    for (size_t i = 1; i < rowbytes; i++) {
      up[at + i] = static_cast<uint8_t>(raw[at + i] - raw[at + i - rowbytes]);
    }
  }
  return up;
}

// The chunks of `file` changed by `change`, each CRC made to match again.
Bytes withchunks(const Bytes& file, const std::function<void(std::vector<Chunk>&)>& change) {
  std::vector<Chunk> chunks = chunksof(file);
  change(chunks);
  return fileof(chunks);
}

Chunk& firstof(std::vector<Chunk>& chunks, const char* type) {
  for (Chunk& chunk : chunks) {
    if (chunk.type == type) return chunk;
  }
  return chunks.back();
}

// The blocks of a file of the program's from the bytes of its pxRA.
BlockStarts startsof(const Bytes& file) {
  BlockStarts blocks;
  MemorySource source(file.data(), file.size());
  readstarts(source, dimension(file, 4), blocks);
  return blocks;
}

class PngBlocksTest : public StoreTest {
 protected:
  // A picture of `width` x `height` whose rows of random colours repeat in
  // runs of `runs` rows (1: noise, which is stored; more: rows that deflate).
  Bytes picture(uint32_t width, uint32_t height, uint32_t runs) {
    std::mt19937 random(width * 7 + height);
    pixels.assign(static_cast<size_t>(width) * height, 0);
    for (uint32_t y = 0; y < height; y++) {
      for (uint32_t x = 0; x < width; x++) {
        pixels[static_cast<size_t>(y) * width + x] =
            y % runs == 0 ? static_cast<uint8_t>(random() % 16) : pixels[(y - 1ull) * width + x];
      }
    }
    return encodepicture(PNG_FORMAT, pixels.data(), width, height, VGA_PALETTE);
  }

  // Whether the reader of blocks takes the file, and then reads `pixels`.
  bool readbyblocks(const Bytes& file) {
    uint8_t colours[16];
    for (int c = 0; c < 16; c++) colours[c] = static_cast<uint8_t>(c);
    const BmpPairs pairs(colours);
    std::vector<Chunk> chunks = chunksof(file);
    const auto entries = static_cast<uint32_t>(firstof(chunks, "PLTE").data.size() / 3);
    const IndexedImage image{dimension(file, 0), dimension(file, 4), entries, &pairs};
    MemorySource source(file.data(), file.size());
    std::unique_ptr<Buffer> store;
    if (readblocks(source, image, {}, store) != ReadResult::DONE) return false;
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), store->data()));
    return true;
  }

  // What the program makes of the file by any way: DONE with `pixels`, or
  // REFUSED.
  ReadResult open(const Bytes& file) {
    Picture read;
    const ReadResult result = decodepicture(file.data(), file.size(), read);
    if (result == ReadResult::DONE) {
      EXPECT_EQ(Bytes(read.store->data(), read.store->data() + pixels.size()), pixels);
    }
    return result;
  }

  Bytes pixels;
};

// Pictures of one block and of many, stored and deflated, of odd widths, a
// row a block at the widest: read by blocks as they were written.
TEST_F(PngBlocksTest, TheProgramsPngsReadByBlocks) {
  const struct {
    uint32_t width;
    uint32_t height;
    uint32_t runs;
    size_t blocks;  // at least
  } cases[] = {{1, 1, 1, 1},       {37, 23, 1, 1},        {3001, 1500, 1, 8},
               {3001, 1500, 7, 8}, {2000, 2000, 2000, 7}, {65535, 20, 3, 3}};
  for (const auto& c : cases) {
    const Bytes file = picture(c.width, c.height, c.runs);
    EXPECT_GE(startsof(file).starts.size(), c.blocks) << c.width << " x " << c.height;
    EXPECT_TRUE(readbyblocks(file)) << c.width << " x " << c.height;
    EXPECT_EQ(open(file), ReadResult::DONE) << c.width << " x " << c.height;
  }
}

// Every file that differs from the program's own in any byte from its first
// IDAT chunk on is left to the ordinary reader, which refuses it when it is
// damaged and reads its pixels when only its pxRA does not describe it.
TEST_F(PngBlocksTest, AnyOtherFileIsReadTheOrdinaryWay) {
  using Change = std::function<Bytes(const Bytes&)>;
  const struct {
    const char* what;
    uint32_t runs;
    Change change;
    ReadResult opened;
  } cases[] = {
      {"a deflated byte changed, the CRC made good", 7,
       [](const Bytes& f) {
         return withchunks(f, [](std::vector<Chunk>& c) { firstof(c, "IDAT").data[40] ^= 1; });
       },
       ReadResult::REFUSED},
      {"a stored byte changed, the CRC made good", 1,
       [](const Bytes& f) {
         return withchunks(f, [](std::vector<Chunk>& c) { firstof(c, "IDAT").data[4000] ^= 1; });
       },
       ReadResult::REFUSED},
      {"an IDAT chunk's CRC wrong", 1,
       [](const Bytes& f) {
         Bytes b = f;
         b[startsof(f).starts[1] + 9] ^= 1;
         return b;
       },
       ReadResult::REFUSED},
      {"IEND's CRC wrong", 1,
       [](const Bytes& f) {
         Bytes b = f;
         b.back() ^= 1;
         return b;
       },
       ReadResult::REFUSED},
      {"the file cut short", 7, [](const Bytes& f) { return Bytes(f.begin(), f.end() - 300); },
       ReadResult::REFUSED},
      {"one stream across the blocks", 7,
       [](const Bytes& f) { return reblocked(f, rawrows(f), startsof(f).rows, Streams::ONE); },
       ReadResult::DONE},
      {"rows filtered Up", 7,
       [](const Bytes& f) {
         return reblocked(f, filteredup(f, rawrows(f)), startsof(f).rows, Streams::APART);
       },
       ReadResult::DONE},
      {"blocks of another number of rows than pxRA says", 7,
       [](const Bytes& f) {
         const Bytes b = reblocked(f, rawrows(f), startsof(f).rows + 1, Streams::APART);
         BlockStarts blocks = startsof(b);
         blocks.rows = startsof(f).rows;
         return withchunks(
             b, [&blocks](std::vector<Chunk>& c) { firstof(c, PXRA).data = encodestarts(blocks); });
       },
       ReadResult::DONE},
      {"a block's start moved", 7,
       [](const Bytes& f) {
         return withchunks(f, [&f](std::vector<Chunk>& c) {
           BlockStarts blocks = startsof(f);
           blocks.starts[2] += 12;
           firstof(c, PXRA).data = encodestarts(blocks);
         });
       },
       ReadResult::DONE},
      {"a chunk between two blocks", 7,
       [](const Bytes& f) {
         std::vector<Chunk> c = chunksof(f);
         size_t second = 0;
         while (c[second].type != "IDAT") second++;
         c.insert(c.begin() + static_cast<long>(second) + 1, Chunk{"tEXt", {'a', 0, 'b'}});
         Bytes b = fileof(c);
         BlockStarts blocks = startsof(f);
         for (size_t k = 1; k < blocks.starts.size(); k++) blocks.starts[k] += CHUNK_FRAME + 3;
         return withchunks(b, [&blocks](std::vector<Chunk>& chunks) {
           firstof(chunks, PXRA).data = encodestarts(blocks);
         });
       },
       ReadResult::REFUSED},
      {"bytes after IEND", 7,
       [](const Bytes& f) {
         Bytes b = f;
         b.push_back(0);
         return b;
       },
       ReadResult::DONE},
      {"pxRA's CRC wrong", 7,
       [](const Bytes& f) {
         Bytes b = f;
         b[b.size() - CHUNK_FRAME - 1] ^= 1;
         return b;
       },
       ReadResult::DONE},
  };
  for (const auto& c : cases) {
    const Bytes written = picture(3001, 1500, c.runs);
    ASSERT_TRUE(readbyblocks(written)) << c.what;
    const Bytes file = c.change(written);
    EXPECT_FALSE(readbyblocks(file)) << c.what;
    EXPECT_EQ(open(file), c.opened) << c.what;
  }
}

// An index past a palette of four colours: the reader of blocks leaves the
// file to libspng, which reads such an index as colour 0, as PIL does.
TEST_F(PngBlocksTest, AnIndexPastThePaletteIsReadAsLibspngReadsIt) {
  const Bytes file = withchunks(picture(3001, 1500, 7),
                                [](std::vector<Chunk>& c) { firstof(c, "PLTE").data.resize(12); });
  EXPECT_FALSE(readbyblocks(file));
  for (uint8_t& pixel : pixels) pixel = pixel < 4 ? pixel : 0;
  EXPECT_EQ(open(file), ReadResult::DONE);
}

}  // namespace
