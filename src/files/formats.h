#pragma once

#include <array>

#include "format/format.h"

// The format table: one row per format, BMP first, which writes every name
// that no other format's extension claims.
extern const std::array<const Format*, 2> FORMATS;
