#include "bmp/bmp_format.h"
#include "canvas/canvas.h"
#include "files/picturefiles.h"
#include "store/buffer.h"

// Writes the picture in the format of the name (BMP unless another format
// claims it), with the entries of the file it was opened from while its
// colours are the ones read, else its colours in the program's file form
// (filecolors). The file replaces an existing one only once it is complete, so
// a failed save leaves the old file as it was.
int Canvas::savebitmap(const char* filename, WriteFailure& failure) {
  const Palette entries = document.fileentries().value_or(filecolors(document.palette()));
  const bool saved =
      savepicture(filename, buffer()->data(), width(), height(), entries, progress, failure);
  return saved ? 1 : 0;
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
  document.setpalette(picture.colors, picture.entries);
  xbegin = 0;
  ybegin = 0;
  return LOAD_DONE;
}
