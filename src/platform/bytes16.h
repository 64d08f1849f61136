#pragma once

#include <cstdint>

// Sixteen bytes handled side by side by the compiler's vector operations, for
// the passes over picture bytes: the rows of a file, the fills, the
// whole-picture operations.
using Bytes16 = uint8_t __attribute__((vector_size(16)));
