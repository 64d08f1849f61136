#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "platform/headless.h"
#include "store/buffer.h"
#include "store/diskbuffer.h"
#include "support/storetest.h"
#include "support/testsupport.h"

// What the picture file tests share: a fresh platform, a temporary current
// directory, files as byte strings and a maker of BMP files of every kind.
class BmpTest : public StoreTest {};

inline std::string readfile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void writefile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Whether a save of `canvas` as `name` fails, as it must, under a file size
// limit of `limit` bytes, which makes a write stop halfway; the save runs in a
// child process, which the limit is for alone.
inline bool savefailsunderlimit(Canvas& canvas, const char* name, rlim_t limit) {
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit size = {limit, limit};
    setrlimit(RLIMIT_FSIZE, &size);
    _exit(canvas.savebitmap(name) == 0 ? 0 : 1);
  }
  int status = -1;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline std::vector<uint8_t> picture(Canvas& canvas) {
  const uint8_t* bytes = canvas.buffer->data();
  return {bytes, bytes + static_cast<size_t>(canvas.width) * canvas.height};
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

// The display colour whose file colour is nearest to `rgb` (the first of
// equals).
inline int nearestcolor(uint32_t rgb) {
  int best = 0;
  long bestdistance = -1;
  for (int color = 0; color < 16; color++) {
    long distance = 0;
    for (int shift : {0, 8, 16}) {
      const long d = static_cast<long>((rgb >> shift) & 255) - ((displayrgb(color) >> shift) & 255);
      distance += d * d;
    }
    if (bestdistance < 0 || distance < bestdistance) {
      bestdistance = distance;
      best = color;
    }
  }
  return best;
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

inline void putle(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; i++) out += static_cast<char>(value >> (8 * i));
}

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
