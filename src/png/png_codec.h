#pragma once

#include "format/format.h"

// The PNG format's row of the format table: every PNG read, through libspng
// row by row; the 4-bit indexed form written (png_writer.cpp).
extern const Format PNG_FORMAT;
