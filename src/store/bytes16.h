#pragma once

#include <cstdint>

// Sixteen bytes handled side by side by the compiler's vector operations, for
// the passes over a store's raw bytes.
using Bytes16 = uint8_t __attribute__((vector_size(16)));
