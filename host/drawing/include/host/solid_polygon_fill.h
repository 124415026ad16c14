// A convex polygon filled with one opaque colour straight into 32-bit
// premultiplied pixels (the raster's own layout), each pixel covered by the
// exact share of its area the polygon takes: the fast road of the raster
// for the many small solid facets a painter draws (solid_polygon_fill.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/procs/drawing_types.h"

namespace lm::host {

struct PixelBuffer {
  uint8_t* data = nullptr;
  int32_t stride = 0;  // bytes a row
  int32_t width = 0, height = 0;
};

// true when the closed polygon through `points` (device pixels) is convex,
// whatever its direction, repeated points and straight runs allowed: its
// winding is then 1 inside and 0 outside, under either fill rule.
bool IsConvexPolygon(const DoublePoint* points, int32_t count);

// Paints the convex polygon in `rgb` (0xRRGGBB, opaque) over the buffer,
// clipped to it; the rectangle it touched (left, top, right, bottom, right
// and bottom excluded) goes to `touched`, empty when nothing was. `scratch`
// is the caller's, kept between calls.
void FillConvexPolygon(const PixelBuffer& buffer, const DoublePoint* points, int32_t count, uint32_t rgb,
                       std::vector<float>& scratch, int32_t touched[4]);

// The same without antialiasing: a pixel takes the colour whole when its
// centre lies inside the polygon (an edge's left side and top counted in,
// its right side and bottom out), after the corners are held to 1/256 of a
// pixel as the rasterizer of the other fills holds them, so that a drag's
// unantialiased redraw looks as cairo's fill of the same polygon would.
void FillConvexPolygonByCentres(const PixelBuffer& buffer, const DoublePoint* points, int32_t count, uint32_t rgb,
                                int32_t touched[4]);

}  // namespace lm::host
