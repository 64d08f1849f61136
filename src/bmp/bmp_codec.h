#pragma once

#include "format/format.h"

// The BMP format's row of the format table: every kind of BMP file read,
// the 4-bit form written.
extern const Format BMP_FORMAT;
