/*
 * Saves a rectangle of the screen in memory and puts it back, taking the corners in either order.
 */
#include "widgets/savearea.h"

#include <algorithm>
#include <new>

#include "platform/graphics.h"
#include "platform/shutdown.h"

// The nothrow form yields null instead of an exception, so that memoryerror handles the failure.
SaveArea::SaveArea(unsigned size) : bytes_(new (std::nothrow) unsigned char[size]) {
  if (bytes_ == nullptr) memoryerror();
}

ScreenUnder::ScreenUnder(int left, int top, int right, int bottom)
    : left_(std::min(left, right)),
      top_(std::min(top, bottom)),
      area_(imagesize(left, top, right, bottom)) {
  getimage(left, top, right, bottom, area_.data());
  cover_.emplace(left_, top_, std::max(left, right), std::max(top, bottom));
}

void ScreenUnder::restore() {
  putimage(left_, top_, area_.data(), COPY_PUT);
  cover_.reset();
}
