#include "screen.h"

#include <cstring>

namespace {

Screen video;
Screen* target = &video;

void takestate(Screen& to, const Screen& from) {
  to.color = from.color;
  to.fillcolor = from.fillcolor;
  to.font = from.font;
  to.charsize = from.charsize;
}

}  // namespace

Screen& screen() {
  return *target;
}

Screen& videomemory() {
  return video;
}

DrawingTarget::DrawingTarget(Screen& drawn) : previous_(target) {
  takestate(drawn, *previous_);
  target = &drawn;
}

DrawingTarget::~DrawingTarget() {
  takestate(*previous_, *target);
  target = previous_;
}

void resetscreen() {
  target = &video;
  std::memset(video.pixels, 0, sizeof video.pixels);
  video.color = 15;
  video.fillcolor = 15;
  video.font = 0;
  video.charsize = 1;
  ++video.version;
}
