/*
 * Allocates without throwing, so that a failure reaches memoryerror instead of an exception.
 */
#include "widgets/savearea.h"

#include <new>

#include "platform/shutdown.h"

SaveArea::SaveArea(unsigned size) : bytes_(new (std::nothrow) unsigned char[size]) {
  if (bytes_ == nullptr) memoryerror();
}

SaveArea::~SaveArea() {
  delete[] bytes_;
}
