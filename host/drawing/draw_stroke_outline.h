// The area a pen covers, as polygons, for pens whose ink a module paints
// (draw_stroke_outline.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/draw_port.h"

namespace lm::host {

// The path as polygons: curve paths (four points a segment) are flattened.
void FlattenOutline(const DoublePoint* points, const int32_t* counts, int16_t subpaths, bool curves,
                    std::vector<DoublePoint>& out, std::vector<int32_t>& outCounts);

// The outline of the path stroked with the state's pen (its width, caps,
// joins and miter limit; a subpath that ends where it starts is closed).
// False when the pen has no width or nothing is covered.
bool StrokeOutline(const DrawState& state, const DoublePoint* points, const int32_t* counts, int16_t subpaths,
                   bool curves, std::vector<DoublePoint>& out, std::vector<int32_t>& outCounts);

}  // namespace lm::host
