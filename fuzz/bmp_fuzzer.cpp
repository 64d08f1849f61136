// Feeds arbitrary bytes to the picture readers through Canvas::loadbitmap, the
// way OPEN reads a file (the reader chosen by the first bytes; bmp_fuzzer and
// png_fuzzer are built from this file and seeded with files of their format), and checks what a
// load promises: a picture read whole holds only the sixteen colours at its new size, shown from
// its top-left corner; a file refused leaves the picture, its size and the scroll position as they
// were.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bmp/bmp_reader.h"
#include "canvas/canvas.h"
#include "platform/headless.h"
#include "store/buffer.h"

namespace {

// The input goes to a file in memory, opened again by its /proc name so that
// the reader opens a path as it does for the user.
int memoryfile = -1;
std::string memorypath;
std::string workdir;
HeadlessBackend script;

void fail(const char* what) {
  std::fprintf(stderr, "bmp_fuzzer: %s\n", what);
  std::abort();
}

// The reader takes pictures of up to 65,535 x 65,535, a 4 GiB store; the
// run keeps to those of up to 256 MiB, so that each input is read in time.
// The large sizes are the tests' business.
constexpr uint64_t FUZZ_MAX_PIXELS = 1ull << 28;

// The width and height of a PNG's header, big-endian at bytes 16 and 20.
uint64_t pngpixels(const uint8_t* data, size_t size) {
  if (size < 24 || data[0] != 0x89 || data[1] != 'P') return 0;
  const auto be32 = [data](size_t at) {
    return static_cast<uint64_t>(data[at]) << 24 | data[at + 1] << 16 | data[at + 2] << 8 |
           data[at + 3];
  };
  return be32(16) * be32(20);
}

bool toolarge(const uint8_t* data, size_t size) {
  if (pngpixels(data, size) > FUZZ_MAX_PIXELS) return true;
  BmpFile file;
  BmpInfo info;
  return file.open(memorypath.c_str()) && readbmpinfo(file, info) &&
         static_cast<uint64_t>(info.width) * info.height > FUZZ_MAX_PIXELS;
}

std::vector<uint8_t> picture(Canvas& canvas) {
  const uint8_t* bytes = canvas.buffer()->data();
  const size_t size = static_cast<size_t>(canvas.width()) * canvas.height();
  return bytes == nullptr ? std::vector<uint8_t>() : std::vector<uint8_t>(bytes, bytes + size);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The swap files of the pictures go to a directory of their own, in
  // $TMPDIR when it is set.
  const char* tmp = std::getenv("TMPDIR");
  workdir = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/pixra-fuzz-XXXXXX";
  if (mkdtemp(workdir.data()) == nullptr || chdir(workdir.c_str()) != 0) {
    fail("cannot make a working directory");
  }
  std::atexit([] { rmdir(workdir.c_str()); });
  memoryfile = memfd_create("bmp", MFD_CLOEXEC);
  if (memoryfile < 0) fail("cannot make a file in memory");
  memorypath = "/proc/self/fd/" + std::to_string(memoryfile);
  startplatform(&script);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (ftruncate(memoryfile, 0) != 0 ||
      pwrite(memoryfile, data, size, 0) != static_cast<ssize_t>(size)) {
    fail("cannot write the input");
  }
  if (toolarge(data, size)) return 0;
  // A picture larger than its view, scrolled, so that a refusal that moved
  // the scroll position would show.
  Canvas canvas(0, 0, 20, 20, 37, 23);
  for (size_t i = 0; i < 37 * 23; i++) canvas.buffer()->data()[i] = static_cast<uint8_t>(i % 16);
  canvas.xbegin = 5;
  canvas.ybegin = 3;
  const std::vector<uint8_t> before = picture(canvas);

  const LoadResult result = canvas.loadbitmap(memorypath.c_str());
  if (result == LOAD_DONE) {
    if (canvas.buffer()->width != canvas.width() || canvas.buffer()->height != canvas.height()) {
      fail("the store and the picture disagree on the size");
    }
    if (canvas.xbegin != 0 || canvas.ybegin != 0) fail("a loaded picture is not shown from 0, 0");
    for (const uint8_t pixel : picture(canvas)) {
      if (pixel > 15) fail("a loaded pixel is not one of the sixteen colours");
    }
    canvas.display();
  } else if (result == LOAD_REFUSED || result == LOAD_NOROOM) {
    if (canvas.width() != 37 || canvas.height() != 23 || canvas.xbegin != 5 || canvas.ybegin != 3 ||
        picture(canvas) != before) {
      fail("a refused file changed the picture");
    }
  } else {
    fail("a file that is there did not open");
  }
  return 0;
}
