#include "canvas/canvas.h"
#include "files/picturefiles.h"
#include "store/buffer.h"

// Writes the picture in the format of the name (BMP unless another format
// claims it). The file replaces an existing one only once it is complete, so
// a failed save leaves the old file as it was.
int Canvas::savebitmap(const char* filename, WriteFailure& failure) {
  return savepicture(filename, buffer()->data(), width(), height(), document.palette(), progress,
                     failure)
             ? 1
             : 0;
}

int Canvas::savebitmap(const char* filename) {
  WriteFailure failure;
  return savebitmap(filename, failure);
}

// Replaces the picture and its colours by a file's, read by the format its
// first bytes show (see LOAD_DONE and the other results). On any result but
// LOAD_DONE the picture, its colours, its size and the scroll position stay
// as they were.
LoadResult Canvas::loadbitmap(const char* filename) {
  Picture picture;
  switch (openpicture(filename, progress, picture)) {
    case OpenResult::NOTFOUND:
      return LOAD_NOTFOUND;
    case OpenResult::REFUSED:
      return LOAD_REFUSED;
    case OpenResult::NOROOM:
      return LOAD_NOROOM;
    case OpenResult::DONE:
      break;
  }
  document.replace(std::move(picture.store));
  document.setpalette(picture.colors);
  xbegin = 0;
  ybegin = 0;
  return LOAD_DONE;
}
