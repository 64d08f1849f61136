#pragma once

#include <cstdint>
#include <functional>

// The byte of a white pixel, that of every new store that is given no fill.
constexpr uint8_t STORE_WHITE = 15;

// The first bytes of a new store, given as it is made: writes the `count`
// bytes from byte `at` of the store into `to`. It is asked for the store's
// pieces in order from its first byte, and asked again from the first when
// the store moves from a swap file that failed to memory. An empty fill
// makes every byte STORE_WHITE.
using StoreFill = std::function<void(uint32_t at, uint32_t count, uint8_t* to)>;

// Writes the `size` bytes that `fill` gives at the start of file `fd`, the
// fill asked for whole units of `unit` bytes, and maps the bytes for writing
// through `map`, the file's shared mapping, as they are written. Written
// through the file, the pages come ready in large pieces, which costs far
// less than a fault on each page of a mapping touched first, above all one
// touched first at its end, as the reader of run-length coded pictures does
// (a file's bottom row comes first). The mapping takes the pages for writing
// at once, a large piece a fault, while they are fresh in the cache: a page
// that a read maps first is mapped without the right to write, and its first
// write then takes a costly fault of its own, one page at a time. False when
// a write fails or the memory for the pieces cannot be had.
bool writefilled(int fd, uint8_t* map, uint32_t size, uint32_t unit, const StoreFill& fill);

// Fills `size` bytes of memory at `bytes` through `fill`, whole units of
// `unit` bytes at a time.
void fillmemory(uint8_t* bytes, uint32_t size, uint32_t unit, const StoreFill& fill);
