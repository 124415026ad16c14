// The image a fitted raster lays on whole device pixels
// (draw_raster_fit.cpp).
#pragma once

#include <cstdint>

typedef struct _cairo_surface cairo_surface_t;

namespace lm::host {

// The image interpolated into `toColumns` x `toRows` whole pixels, its
// pixels shifted by (shiftH, shiftV) of them; null when no picture can be
// had.
cairo_surface_t* InterpolatedImage(cairo_surface_t* image, int32_t columns, int32_t rows, int32_t toColumns,
                                   int32_t toRows, double shiftH, double shiftV);
// The premultiplied image averaged or repeated into `toColumns` x `toRows`
// whole pixels, each averaging a whole block of its pixels when drawn
// smaller (the longer blocks where the remainder runs over) or repeating
// the one whose end it reaches when drawn larger; null when no picture can
// be had.
cairo_surface_t* BlockImage(cairo_surface_t* image, int32_t columns, int32_t rows, int32_t toColumns, int32_t toRows);

}  // namespace lm::host
