// Arcs of the import: the arc of a bulged polyline segment, and an arc as a
// Bezier path when the import converts arcs to Beziers.
//
// A DXF bulge is the tangent of a quarter of the segment's included angle;
// a positive bulge runs counter-clockwise from the first vertex to the
// second, a negative one clockwise, as the drawing shows it. Host angles are
// whole degrees clockwise from twelve o'clock, so a positive bulge gives a
// negative host sweep.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::cadbridge {

// A vertex of a POLYLINE as its converter reads it; the point is already a
// document point.
struct PolylineVertex {
  int16_t flags = 0;
  int16_t colour = 0;
  int16_t lineType = 0;
  Fixed penWidth = 0;
  Fixed bulge = 0;
  FixedPoint point{};
};

// The circle arc from p1 to p2 with `bulge`: `box` the circle's square,
// `start` the host angle of p1 seen from the centre, `sweep` the host sweep
// that ends at p2. False, with nothing written, for a bulge of 0 or two
// equal points: such a segment has no arc.
bool BulgeArcGeometry(const FixedPoint& p1, const FixedPoint& p2, Fixed bulge, FixedRect* box, int16_t* start,
                      int16_t* sweep);

// The arc object (kind 7) of the segment from `first` to `second` with the
// first vertex's bulge (the second's when the first's is 0) and pen; a Bezier
// path instead when the import converts arcs. *out is the object, -1 when
// the segment has no arc.
int16_t MakeBulgeArc(const PolylineVertex& first, const PolylineVertex& second, ObjectRef* out);

// A Bezier path object of the arc of the circle or oval in `box` (the
// oval's own box) with the pen; *out stays -1 when the host gives no path.
int16_t ArcToBezierPath(const FixedRect& box, int16_t start, int16_t sweep, int16_t colour, int16_t lineType,
                        Fixed penWidth, ObjectRef* out);

}  // namespace lm::cadbridge
