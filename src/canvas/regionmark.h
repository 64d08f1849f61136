#pragma once

#include <cstdint>
#include <functional>

// The marker that markregion leaves on the pixels of a region.
constexpr uint8_t REGION_MARK = 17;

// Told of the rows [first, end) once every pixel of the region among them is
// marked, with a row's bytes at `row` of the calling thread's own to work in.
// It may be called on any of markregion's threads, at the same time for
// other rows, and never twice for a row; it may rewrite the marked pixels of
// its rows and nothing else. Rows without a marked pixel may be left out.
using MarkedRows = std::function<void(uint32_t first, uint32_t end, uint8_t* row)>;

// Marks with REGION_MARK the 4-connected region of pixel `seed` among the
// pixels of colour `old` and those holding a marker (16 or more), which must
// all belong to it, and tells `marked` of the rows it is done with: a
// connected-component labelling of the member pixels, whose time goes with
// the picture's pixels whatever the region's shape, for the fills, where a
// corridor winding round the picture would take a scanline sweep of its rows
// for each of its turns.
//
// The labelling is the two-pass, run-based one with a union-find forest
// (path halving), done in parallel over bands of rows: each band is labelled
// on its own, its labels numbered where they reach the band's edges or hold
// the seed, and the labels of neighbouring bands merged along their borders.
// The threads take chunks of consecutive bands in turn (dynamic scheduling),
// merge the bands within a chunk as they go, and the chunks' border labels
// (their "nodes") are merged in one forest at the end of the first pass. The second pass labels the
// bands again and marks the runs of the region's labels. Memory: a band's runs per thread and a
// number for each label that goes on beyond its band, all taken before the second pass, which
// writes the picture and takes none but for starting its threads (it goes on with fewer where a
// thread cannot be had). False, with no pixel changed and nobody told of any row, when that memory
// cannot be had.
bool markregion(uint8_t* bytes, uint32_t width, uint32_t height, uint32_t seed, uint8_t old,
                const MarkedRows& marked);
