#pragma once

#include <cstdint>

// The marker that markregion leaves on the pixels of a region.
constexpr uint8_t REGION_MARK = 17;

// Marks with REGION_MARK the 4-connected region of pixel `seed` among the
// pixels of colour `old` and those holding a marker (16 or more), which must
// all belong to it. The time goes with the picture's pixels whatever the
// region's shape, for the fills, where a corridor winding round the picture
// would take a sweep of its rows for each of its turns.
//
// The picture is taken in bands of rows, each labelled on its own, a share
// of the bands in order on each of a few threads, and the parts of the bands
// that meet at their edges are joined; a second pass labels the bands again
// and marks the parts of the region. Memory: a band's runs per thread and a
// number for each part that goes on beyond its band.
void markregion(uint8_t* bytes, uint32_t width, uint32_t height, uint32_t seed, uint8_t old);
