#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "format/format.h"
#include "safewrite/writefailure.h"

// Picture files of every format in the table (formats.cpp): a file is read
// by the format its first bytes show, written by the format its name's
// extension names, BMP for a name that no other format claims.

// Whether `name` ends in `extension` (lower case, ".bmp"), in any case.
bool hasextension(const std::string& name, const char* extension);

// The format whose test claims the first bytes, or null.
const Format* formatofbytes(const uint8_t* first, size_t length);
// The format that writes a file named `name`.
const Format& formatofname(const std::string& name);
// Whether `name` ends in the extension of a format, in any case.
bool haspictureextension(const std::string& name);

enum class OpenResult { NOTFOUND, DONE, REFUSED, NOROOM };

// Reads the file `filename`. NOTFOUND: it cannot be opened; REFUSED also
// for a directory, a device or a pipe, which is never opened.
OpenResult openpicture(const char* filename, const Progress& progress, Picture& picture);

// Writes the pixels, with the file colours `entries` of their values (see
// Format::write), to `filename` through the crash-safe writer, in the format
// of the name; false with the reason in `failure`.
bool savepicture(const char* filename, const uint8_t* pixels, uint32_t width, uint32_t height,
                 const Palette& entries, const Progress& progress, WriteFailure& failure);

// The same in memory, for the clipboard and dropped images: the bytes of a
// file of `format` in the colours `colors` written as filecolors gives them
// (empty when there was no memory for them), and a picture
// read from bytes of any format in the table (its colours matched to
// picture.match where its palette is not kept).
std::vector<uint8_t> encodepicture(const Format& format, const uint8_t* pixels, uint32_t width,
                                   uint32_t height, const Palette& colors);
ReadResult decodepicture(const uint8_t* bytes, size_t length, Picture& picture);
