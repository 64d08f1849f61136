#include "screen.h"

#include <cstring>

namespace {

Screen video;

}  // namespace

Screen& screen() {
  return video;
}

void resetscreen() {
  std::memset(video.pixels, 0, sizeof video.pixels);
  video.color = 15;
  video.fillcolor = 15;
  video.font = 0;
  video.charsize = 1;
  ++video.version;
}
