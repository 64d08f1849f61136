#include "bmp/bmp_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "bmp/bmp_format.h"
#include "store/buffer.h"

namespace {

constexpr uint32_t FILE_HEADER = 14;
// The file header, the largest information header and the bit fields that
// may follow a 40-byte one.
constexpr size_t HEADERS = FILE_HEADER + 124 + 16;

enum Compression : uint32_t {
  BI_RGB = 0,
  BI_RLE8 = 1,
  BI_RLE4 = 2,
  BI_BITFIELDS = 3,
  BI_ALPHA = 6
};

// Information headers: 12 bytes for OS/2 1.x; 40, 52 and 56 for Windows,
// 108 and 124 for its V4 and V5; any other of 16 to 64 bytes for OS/2 2.x.
bool knownheader(uint32_t size) {
  return size == 12 || (size >= 16 && size <= 64) || size == 108 || size == 124;
}

bool os2header(uint32_t size) {
  return size != 12 && size != 40 && size != 52 && size != 56 && size < 108;
}

bool plaindepth(int bits) {
  return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Chooses the decoder for a depth and compression; false for a pairing the
// reader does not know.
bool choosecoding(uint32_t compression, int bits, bool topdown, bool os2, BmpInfo& info) {
  switch (compression) {
    case BI_RGB:
      info.coding = BmpInfo::Plain;
      return plaindepth(bits);
    case BI_RLE8:
      info.coding = BmpInfo::Rle8;
      return bits == 8 && !topdown;
    case BI_RLE4:
      info.coding = BmpInfo::Rle4;
      return bits == 4 && !topdown;
    case BI_BITFIELDS:
    case BI_ALPHA:
      // OS/2 uses 3 for its Huffman coding.
      info.coding = BmpInfo::Fields;
      return !os2 && (bits == 16 || bits == 32);
    default:
      return false;
  }
}

// The picture's size and row order from the information header `ih`; false
// for a side that a store cannot hold.
bool readsize(const uint8_t* ih, bool core, BmpInfo& info) {
  const int64_t width = core ? getle16(ih + 4) : static_cast<int32_t>(getle32(ih + 4));
  int64_t height = core ? getle16(ih + 6) : static_cast<int32_t>(getle32(ih + 8));
  info.topdown = height < 0;
  if (info.topdown) height = -height;
  if (width < 0 || width > BUFFER_MAX_SIDE || height > BUFFER_MAX_SIDE) return false;
  info.width = static_cast<uint32_t>(width);
  info.height = static_cast<uint32_t>(height);
  return true;
}

void defaultmasks(BmpInfo& info) {
  const bool sixteen = info.bits == 16;
  info.masks[0] = sixteen ? 0x7C00 : 0xFF0000;
  info.masks[1] = sixteen ? 0x03E0 : 0x00FF00;
  info.masks[2] = sixteen ? 0x001F : 0x0000FF;
}

// The masks of 16- and 32-bit pixels: those of the file for bit fields, else
// the default ones. A 40-byte header is followed by them, which moves the
// palette's offset `paletteat` on; larger headers hold them.
bool readmasks(const ByteSource& file, const uint8_t* ih, uint32_t headersize, uint32_t compression,
               uint64_t& paletteat, BmpInfo& info) {
  if (info.coding == BmpInfo::Fields) {
    if (headersize == 40) {
      paletteat += compression == BI_ALPHA ? 16 : 12;
      if (file.size() < paletteat) return false;
    }
    for (int i = 0; i < 3; i++) info.masks[i] = getle32(ih + 40 + 4 * i);
  } else if (info.bits == 16 || info.bits == 32) {
    defaultmasks(info);
  }
  return true;
}

// Reads the file's palette; indexes without an entry are black.
bool readpalette(const ByteSource& file, uint64_t at, uint32_t declared, int entry, BmpInfo& info) {
  const uint32_t usable = 1u << info.bits;
  const uint64_t count = declared != 0 ? declared : usable;
  if (at + count * entry > file.size()) return false;
  uint8_t bytes[256 * 4];
  info.entries = count < usable ? static_cast<uint32_t>(count) : usable;
  file.readat(at, bytes, info.entries * entry);
  for (uint32_t i = 0; i < info.entries; i++) {
    const uint8_t* bgr = bytes + i * entry;
    info.filecolors[i] = static_cast<uint32_t>(bgr[2] << 16 | bgr[1] << 8 | bgr[0]);
  }
  return true;
}

// The display colour of each palette index, and the colours of the display
// colours: the file's own palette kept, or its colours matched.
void choosecolors(BmpInfo& info) {
  const bool kept = info.entries <= KEPT_ENTRIES;
  if (kept) {
    Palette file;
    for (int d = 0; d < 16; d++) {
      const auto f = static_cast<uint32_t>(bmpcolor(d));
      file[d] = f < info.entries ? info.filecolors[f] : VGA_PALETTE[d];
    }
    info.colors = picturecolors(file);
    info.kept = file;
  } else {
    info.colors = info.match;
  }
  ColorMatcher matcher(info.colors);
  for (uint32_t i = 0; i < 256; i++) {
    const uint32_t rgb = i < info.entries ? info.filecolors[i] : 0;
    info.palette[i] =
        static_cast<uint8_t>(kept && i < 16 ? bmpcolor(static_cast<int>(i))
                                            : matcher.nearest(static_cast<uint8_t>(rgb >> 16),
                                                              static_cast<uint8_t>(rgb >> 8),
                                                              static_cast<uint8_t>(rgb)));
  }
}

}  // namespace

BmpFile::~BmpFile() {
  if (fd_ >= 0) close(fd_);
}

bool BmpFile::open(const char* filename) {
  struct stat status;
  notregular_ = stat(filename, &status) == 0 && !S_ISREG(status.st_mode);
  if (notregular_) return false;
  fd_ = ::open(filename, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd_ < 0) return false;
  if (fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
    notregular_ = true;
    close(fd_);
    fd_ = -1;
    return false;
  }
  size_ = static_cast<uint64_t>(status.st_size);
  return true;
}

size_t BmpFile::readat(uint64_t offset, uint8_t* to, size_t length) const {
  size_t done = 0;
  while (done < length) {
    const ssize_t got = pread(fd_, to + done, length - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

bool readbmpinfo(const ByteSource& file, BmpInfo& info) {
  uint8_t h[HEADERS] = {};
  const size_t got = file.readat(0, h, sizeof h);
  if (got < FILE_HEADER + 4 || h[0] != 'B' || h[1] != 'M') return false;
  const uint32_t headersize = getle32(h + 14);
  if (!knownheader(headersize) || file.size() < FILE_HEADER + headersize) return false;
  const uint8_t* ih = h + FILE_HEADER;
  const bool core = headersize == 12;
  const bool os2 = os2header(headersize);
  info.bits = core ? getle16(ih + 10) : getle16(ih + 14);
  const uint32_t compression = headersize >= 20 ? getle32(ih + 16) : BI_RGB;
  const uint32_t colors = headersize >= 36 ? getle32(ih + 32) : 0;
  if (!readsize(ih, core, info)) return false;
  if (!choosecoding(compression, info.bits, info.topdown, os2, info)) return false;

  uint64_t paletteat = FILE_HEADER + headersize;
  if (!readmasks(file, ih, headersize, compression, paletteat, info)) return false;
  if (info.bits <= 8) {
    if (!readpalette(file, paletteat, colors, core ? 3 : 4, info)) return false;
    choosecolors(info);
  } else {
    info.colors = info.match;
  }

  info.pixels = getle32(h + 10);
  return info.pixels <= file.size();
}
