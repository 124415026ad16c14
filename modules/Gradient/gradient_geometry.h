// Gradient geometry: a gradient's placement moved from one box to another,
// a directional gradient's axis spanning a box, an object's box and the
// percent points in it, and a cut object's gradient carried over to a piece.
#pragma once

#include <cstdint>
#include <optional>

#include "sdk/geometry.h"
#include "sdk/gradient_records.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/drawing_types.h"

namespace lm::gradient {

// The placement G, given in a box of G's reference size, laid over the
// target box A and expressed relative to the reference box B's top left,
// with B's size as its reference size. Nothing for a placement of zero
// width or height (no box to scale from).
std::optional<FillGeometry> MapGradientToRect(const FixedRect& target, const FillGeometry& placement,
                                              const FixedRect& reference);

// The angle of a directional gradient whose end point (fractions of the
// box) points away from the box centre, in radians clockwise from up:
// 0 up, pi/2 right, pi down, 3 pi/2 left.
double DirectionalAngle(FixedPoint end);

// A directional gradient's axis in the box: through the box centre towards
// the end point, from the foot of the perpendicular through the corner
// least far along it to the foot through the corner farthest along it, so
// that the whole box lies between the first and the last stop. `simple`
// (forced for the angles 0 and pi) keeps the axis as the box's height
// turned about the centre. Points in percent of the box; nothing for an
// empty or inverted box.
struct PercentLine {
  FixedPoint start, end;
};
std::optional<PercentLine> DirectionalLineInBox(const FixedRect& box, FixedPoint end, bool simple);

// The object's box (its bounds as the host keeps them); nothing when the
// object does not exist.
std::optional<FixedRect> ObjectBounds(ObjectRef object);

// Where an object's fill is laid out: its untransformed frame when it has a
// matrix of its own (the matrix then turns the fill with the object), else
// its box.
std::optional<FixedRect> ObjectFillBox(ObjectRef object);

// A document point in percent of the box (y, x); nothing for an empty box.
std::optional<FixedPoint> DocPointToBoxPercent(const FixedRect& box, double y, double x);

// Radial and spiral points, fractions of a box that is not square, as
// fractions of the square around it (the shorter side grown about the
// centre), so that a circle stays a circle.
void SquareRelativePoints(GradientInk& ink, const FixedRect& box);

// The gradient of the cut object, whose fill ink is `ink` (or was, before
// the cut), laid over the piece so that its colours stay where they were in
// the document: the piece gets a gradient fill of its own whose points are
// percent of its own box. Nothing happens when neither the piece nor the
// cut object has a gradient to work on.
void CarryGradientToPiece(InkRef ink, ObjectRef cutObject, ObjectRef piece);

}  // namespace lm::gradient
