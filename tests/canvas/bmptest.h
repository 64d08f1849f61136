#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "platform/headless.h"
#include "store/buffer.h"
#include "store/diskbuffer.h"
#include "support/storetest.h"
#include "support/testfiles.h"
#include "support/testsupport.h"

// What the picture file tests share: a fresh platform, a temporary current
// directory, and the files as byte strings of support/testfiles.h.
class BmpTest : public StoreTest {};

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
  const uint8_t* bytes = canvas.buffer()->data();
  return {bytes, bytes + static_cast<size_t>(canvas.width()) * canvas.height()};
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

// Pixel `pixel` of an RGB decoding (three bytes a pixel) as 0xRRGGBB.
inline uint32_t rgbat(const std::string& rgb, size_t pixel) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(rgb[3 * pixel + i]); };
  return byte(0) << 16 | byte(1) << 8 | byte(2);
}

// A picture file loaded: the colour of each pixel as the files hold it
// (pixelrgb), and whether the file's palette became the picture's own.
struct LoadedColors {
  std::vector<uint32_t> rgb;
  bool own = false;
};

inline LoadedColors loadcolors(const std::string& path) {
  Canvas canvas(0, 0, 20, 20, 3, 3);
  EXPECT_EQ(canvas.loadbitmap(path.c_str()), LOAD_DONE) << path;
  return {pixelrgb(canvas), canvas.document.palette() != VGA_PALETTE};
}

// The colours another program's RGB decoding must load as: its own where
// the file's palette is the picture's, else those of the nearest display
// colours.
inline std::vector<uint32_t> seenas(const std::string& rgb, bool own) {
  std::vector<uint32_t> colors;
  for (size_t i = 0; i < rgb.size() / 3; i++) {
    colors.push_back(own ? rgbat(rgb, i) : displayrgb(nearestcolor(rgbat(rgb, i))));
  }
  return colors;
}
