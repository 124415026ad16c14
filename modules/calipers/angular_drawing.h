// Drawing an angular dimension from its geometry: the arc in one or two
// pieces with arrowheads only at the ends that touch a ray, broken where the
// value text sits on it; the witness lines from the edges to the arc; the
// text's frame and the text. In bounds-only mode the same routines measure
// the dimension's extent, which becomes its object's frame.
#pragma once

#include <cstdint>

#include "angular_geometry.h"
#include "dim_geometry.h"
#include "sdk/geometry.h"

namespace lm::calipers {

void PaintAngularDimension(const AngularGeometry& g, const FixedPoint& pen, int32_t penMode);
FixedRect ComputeAngularBounds(const AngularGeometry& g, const FixedPoint& pen);
// The value text's box (selector 0) or its size box (1), placed at the anchor.
FixedRect PlaceAngularTextBox(const AngularGeometry& g, int16_t selector);
// Arcs, witness lines and frame, without the text; `bounds` grows by them.
void DrawAngularGraphics(const AngularGeometry& g, const FixedPoint& pen, DimBounds& bounds, const FixedRect& box,
                         int32_t penMode);

// Where an arc of the circle in `square` from arc angle s with sweep w (0 or
// more) crosses the box's outline: the count, the first two angles kept.
int16_t CountArcBoxCrossings(const FixedRect& square, Fixed s, Fixed w, Fixed angles[2], const FixedRect& box);
// The arc angle (0 at the top, clockwise) of p seen from the square's centre.
Fixed ArcAngleOfPoint(const FixedRect& square, const FixedPoint& p);
// Whether arc angle a lies on the arc from s with signed sweep w.
bool AngleInArc(Fixed s, Fixed w, Fixed a);
// The square narrowed to the quadrants the arc (whole degrees) runs through.
void NarrowArcBounds(int32_t s, int32_t w, FixedRect& square);

}  // namespace lm::calipers
