/*
 * Keeps the video memory and a pointer to the screen being drawn on, which DrawingTarget redirects
 * for its lifetime.
 */
#include "screen.h"

#include <cstring>

namespace {

Screen video;
Screen* drawing = &video;

void takestate(Screen& to, const Screen& from) {
  to.color = from.color;
  to.fillcolor = from.fillcolor;
  to.font = from.font;
  to.charsize = from.charsize;
}

}  // namespace

Screen& screen() {
  return *drawing;
}

Screen& videomemory() {
  return video;
}

DrawingTarget::DrawingTarget(Screen& target) : previous_(drawing) {
  takestate(target, *previous_);
  drawing = &target;
}

DrawingTarget::~DrawingTarget() {
  // Nested targets must end in reverse order of creation, or drawing returns to the wrong screen.
  takestate(*previous_, *drawing);
  drawing = previous_;
}

void resetscreen() {
  drawing = &video;
  std::memset(video.pixels, 0, sizeof video.pixels);
  video.color = 15;
  video.fillcolor = 15;
  video.font = 0;
  video.charsize = 1;
  ++video.version;
}
