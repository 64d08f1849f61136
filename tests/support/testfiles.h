#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bmp/bmp_format.h"
#include "canvas/canvas.h"

// The files of the tests as byte strings: whole-file reads and writes, the
// little-endian fields of a BMP file, the program's file palette and a maker
// of BMP files of every kind.

// The bytes of a file, empty when there is none.
inline std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  if (in) bytes << in.rdbuf();
  return bytes.str();
}

inline void writefile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// `size` bytes that run through seven values from `first`, so that any
// piece of one pattern moved or mixed with another shows.
inline std::string pattern(size_t size, char first) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(first + i % 7);
  return bytes;
}

// Appends `value` as `bytes` bytes, lowest first.
inline void putle(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; i++) out += static_cast<char>(value >> (8 * i));
}

// Writes `value` over the four bytes at `at`, lowest first.
inline void put32(std::string& file, size_t at, uint32_t value) {
  for (int i = 0; i < 4; i++) file.at(at + i) = static_cast<char>(value >> (8 * i));
}

// The `bytes` bytes at `at`, lowest first.
inline uint32_t getle(const std::string& file, size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(file.at(at + i));
  return value;
}

// The file palette of the program's own files, 0xRRGGBB by file index.
inline constexpr uint32_t FILE_RGB[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// The colour a display colour has in the program's files.
inline uint32_t displayrgb(int color) {
  return FILE_RGB[Canvas::getcol(color)];
}

// Each VGA colour's complement: colours unlike the VGA ones everywhere.
inline Palette complemented() {
  Palette colors = VGA_PALETTE;
  for (uint32_t& rgb : colors) rgb ^= 0xFFFFFF;
  return colors;
}

// The colour each pixel of the canvas's picture has in a file, 0xRRGGBB: its
// value's colour among the picture's colours as the files hold them.
inline std::vector<uint32_t> pixelrgb(const Canvas& canvas) {
  const Palette colors = filecolors(canvas.document.palette());
  const uint8_t* bytes = canvas.buffer()->data();
  std::vector<uint32_t> rgb;
  for (size_t i = 0; i < static_cast<size_t>(canvas.width()) * canvas.height(); i++) {
    rgb.push_back(colors[bytes[i] & 15]);
  }
  return rgb;
}

// The fields of a BMP file to make. An empty palette of an indexed file is
// the program's own one.
struct BmpFields {
  int32_t width = 0;
  int32_t height = 0;
  uint16_t bits = 4;
  uint32_t compression = 0;
  uint32_t headersize = 40;
  std::vector<uint32_t> palette = {};  // 0xRRGGBB
  uint32_t colorsused = 0;
  std::vector<uint32_t> masks = {};  // red, green, blue (and alpha)
  uint32_t gap = 0;                  // bytes between the palette and the pixels
  std::string pixels = {};
};

inline std::string makebmp(const BmpFields& fields) {
  const bool core = fields.headersize == 12;
  std::vector<uint32_t> palette = fields.palette;
  if (palette.empty() && fields.bits <= 8) palette.assign(FILE_RGB, FILE_RGB + 16);
  std::string info;
  putle(info, fields.headersize, 4);
  if (core) {
    putle(info, static_cast<uint32_t>(fields.width), 2);
    putle(info, static_cast<uint32_t>(fields.height), 2);
    putle(info, 1, 2);
    putle(info, fields.bits, 2);
  } else {
    putle(info, static_cast<uint32_t>(fields.width), 4);
    putle(info, static_cast<uint32_t>(fields.height), 4);
    putle(info, 1, 2);
    putle(info, fields.bits, 2);
    putle(info, fields.compression, 4);
    putle(info, static_cast<uint32_t>(fields.pixels.size()), 4);
    putle(info, 3780, 4);
    putle(info, 3780, 4);
    putle(info, fields.colorsused, 4);
    putle(info, 0, 4);
  }
  for (uint32_t mask : fields.masks) putle(info, mask, 4);
  if (info.size() < fields.headersize) info.resize(fields.headersize, '\0');
  for (uint32_t rgb : palette) {
    info += static_cast<char>(rgb);
    info += static_cast<char>(rgb >> 8);
    info += static_cast<char>(rgb >> 16);
    if (!core) info += '\0';
  }
  info.append(fields.gap, '\x55');
  std::string file = "BM";
  putle(file, static_cast<uint32_t>(14 + info.size() + fields.pixels.size()), 4);
  putle(file, 0, 4);
  putle(file, static_cast<uint32_t>(14 + info.size()), 4);
  return file + info + fields.pixels;
}

// The bytes of a row of a 4-bit file `width` pixels wide, padded to whole
// words.
inline size_t fourbitrow(uint32_t width) {
  return ((width + 1) / 2 + 3) / 4 * 4;
}

// The pixels of a 4-bit file of w x h pixels, bottom row first, whose pixel
// (x, y) has file index index(x, y).
inline std::string fourbitpixels(int w, int h, const std::function<int(int, int)>& index) {
  const size_t row = fourbitrow(static_cast<uint32_t>(w));
  std::string pixels(row * h, '\0');
  for (int y = 0; y < h; ++y) {
    char* line = &pixels[static_cast<size_t>(h - 1 - y) * row];
    for (int x = 0; x < w; ++x) {
      const int i = index(x, y) & 15;
      line[x / 2] = static_cast<char>(line[x / 2] | (x % 2 == 0 ? i << 4 : i));
    }
  }
  return pixels;
}

// The file index of pixel (x, y) of a 4-bit file of the program's own form,
// whose pixels follow the sixteen palette entries.
inline int fourbitindex(const std::string& file, uint32_t x, uint32_t y) {
  const uint32_t width = getle(file, 18, 4);
  const uint32_t height = getle(file, 22, 4);
  const uint8_t two =
      static_cast<uint8_t>(file.at(118 + (height - 1 - y) * fourbitrow(width) + x / 2));
  return x % 2 == 0 ? two >> 4 : two & 15;
}
