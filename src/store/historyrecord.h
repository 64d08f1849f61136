#pragma once

#include <cstdint>

#include "store/livefiles.h"

// The pieces of a history file that its writer and its reader share.

// The head of each record: a rectangle of the picture, its rows following.
struct Record {
  uint32_t kind;
  uint32_t which;
  uint32_t col;
  uint32_t row;
  uint32_t width;
  uint32_t height;
};

// The kind of a record of the picture's old bytes.
constexpr uint32_t RECT = 1;
// The kind of the record of an operation that is its own inverse band by
// band, while it runs (see History::runexact): `which` is the operation, with
// FINISHING when the history already counts it as done; `height` the rows of
// a band; `row` the first of the band under way, whose old bytes follow in
// one of two slots, by the band's number, even or odd.
constexpr uint32_t EXACT = 3;
constexpr uint32_t FINISHING = 1u << 8;

// The bytes of a record, its head included.
inline uint64_t recordsize(const Record& r) {
  return sizeof(Record) + static_cast<uint64_t>(r.width) * r.height;
}

// Whether the rectangle of record `r` lies in a store of w x h, counted in
// 64 bits so that no field of a damaged record can wrap round.
inline bool fits(const Record& r, uint32_t w, uint32_t h) {
  return r.kind == RECT && uint64_t{r.col} + r.width <= w && uint64_t{r.row} + r.height <= h;
}

// The history files of this process.
extern LiveFiles historyfiles;
