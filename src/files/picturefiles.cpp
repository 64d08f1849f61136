/*
 * Finds a format in the table, by the leading bytes for reading and by the name's extension for
 * writing, and hands the work to that format's functions. Files and memory share one reading path
 * through ByteSource, and writers see only a ByteSink, so a format need not know which it serves.
 * A save is committed only after its writer has reported success.
 */
#include "files/picturefiles.h"

#include <algorithm>
#include <cctype>

#include "bmp/bmp_format.h"
#include "bmp/bmp_reader.h"
#include "files/formats.h"
#include "safewrite/replacingfile.h"

namespace {

// The crash-safe writer as a format's sink.
class ReplacingSink : public ByteSink {
 public:
  explicit ReplacingSink(ReplacingFile& file) : file_(file) {}
  bool write(const uint8_t* bytes, size_t length) override { return file_.write(bytes, length); }

 private:
  ReplacingFile& file_;
};

ReadResult readbycontent(const ByteSource& source, const Progress& progress, Picture& picture) {
  // A short file fills only the first `length` bytes of this array, so the tests must be given
  // that length and not the array's size.
  uint8_t first[FORMAT_TEST_BYTES];
  const size_t length = source.readat(0, first, sizeof first);
  const Format* format = formatofbytes(first, length);
  if (format == nullptr) return ReadResult::REFUSED;
  const ReadResult result = format->read(source, progress, picture);
  // Calling an empty std::function throws, hence the test of `progress`; the bar is brought to its
  // end only for a picture that was read.
  if (result == ReadResult::DONE && progress) progress(1.0);
  return result;
}

}  // namespace

bool hasextension(const std::string& name, const char* extension) {
  const std::string tail = extension;
  if (name.size() < tail.size()) return false;
  // Only the name's character is lowered, so "A.BMP" matches ".bmp" while an extension in capitals
  // would match no name. The cast is needed because tolower is undefined for negative char values.
  return std::equal(tail.begin(), tail.end(), name.end() - tail.size(), [](char e, char c) {
    return e == std::tolower(static_cast<unsigned char>(c));
  });
}

const Format* formatofbytes(const uint8_t* first, size_t length) {
  for (const Format* format : FORMATS) {
    if (format->claims(first, length)) return format;
  }
  return nullptr;
}

const Format& formatofname(const std::string& name) {
  for (const Format* format : FORMATS) {
    if (hasextension(name, format->extension)) return *format;
  }
  return *FORMATS.front();
}

bool haspictureextension(const std::string& name) {
  return std::any_of(FORMATS.begin(), FORMATS.end(), [&name](const Format* format) {
    return hasextension(name, format->extension);
  });
}

OpenResult openpicture(const char* filename, const Progress& progress, Picture& picture) {
  BmpFile file;
  if (!file.open(filename)) return file.notregular() ? OpenResult::REFUSED : OpenResult::NOTFOUND;
  switch (readbycontent(file, progress, picture)) {
    case ReadResult::DONE:
      return OpenResult::DONE;
    case ReadResult::NOROOM:
      return OpenResult::NOROOM;
    case ReadResult::REFUSED:
      break;
  }
  return OpenResult::REFUSED;
}

bool savepicture(const char* filename, const uint8_t* pixels, uint32_t width, uint32_t height,
                 const Palette& entries, const Progress& progress, WriteFailure& failure) {
  ReplacingFile file;
  bool saved = false;
  if (file.open(filename)) {
    ReplacingSink sink(file);
    const WriteResult result =
        formatofname(filename).write(sink, pixels, width, height, entries, progress);
    // The file cannot know that the encoder ran out of memory, so it is told the reason here for
    // failure() to report below.
    if (result == WriteResult::NOMEMORY) file.giveup(WriteFailure::NO_MEMORY);
    saved = result == WriteResult::DONE && file.commit();
  }
  failure = file.failure();
  return saved;
}

std::vector<uint8_t> encodepicture(const Format& format, const uint8_t* pixels, uint32_t width,
                                   uint32_t height, const Palette& colors) {
  MemorySink sink;
  if (format.write(sink, pixels, width, height, filecolors(colors), {}) != WriteResult::DONE) {
    return {};
  }
  // A member of a local object is not moved implicitly on return; without std::move the whole file
  // would be copied.
  return std::move(sink.bytes);
}

ReadResult decodepicture(const uint8_t* bytes, size_t length, Picture& picture) {
  // The temporary source lives until the full expression ends, so it lasts through the read.
  return readbycontent(MemorySource(bytes, length), {}, picture);
}
