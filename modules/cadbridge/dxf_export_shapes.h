// What the host draws for an object, written as entities: straight lines
// as LINE (or two-vertex POLYLINE), paths as POLYLINE with their vertices,
// filled triangles and quadrilaterals as SOLID. The hooks stand in the
// port's line, polygon-path and Bezier-path procedures while the export
// draws.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/draw_port.h"

namespace lm::cadbridge {

int32_t HookDrawLine(const FixedPoint* from, const FixedPoint* to);
int32_t HookDrawPolygonPaths(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths);
int32_t HookDrawBezierPaths(int32_t flags, const DoublePoint* points, const int32_t* counts, int16_t subpaths);

// Points are document points; the drawing state's object matrix applies.
int16_t WritePolyline(const FixedPoint* points, int32_t count);
int16_t WriteVertex(const FixedPoint& point, Fixed bulge, int16_t flags);
// A SOLID of 3, 4 or 5 points, its corners in the order the count and the
// order flag choose.
int16_t WriteSolid(const FixedPoint* points, int16_t count, int32_t orderFlag);

// How a path call paints: 0 not at all, 1 filled (with an outline of the
// same colour), 2 outlined only, 3 filled and outlined in two colours.
int16_t GetPaintMode(int32_t flags, const DrawState& state);

// The cubic segments (four points each) of `count` points flattened to
// within 1 / tolerance; every segment gives its start and its end.
// Throws std::bad_alloc when the points do not fit in memory.
std::vector<DoublePoint> FlattenBezierPath(const DoublePoint* points, int32_t count, double tolerance);

// A document point as the object draws it (its own matrix applies).
FixedPoint PlacedPoint(const FixedPoint& point);

// The colour number of the drawing state's pen (fill when `fill`), or of
// the layer when the layer overrides its objects' colours.
int16_t EntityColor(bool fill);

}  // namespace lm::cadbridge
