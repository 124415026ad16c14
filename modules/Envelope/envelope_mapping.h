// Carries every point of a path from its place in the reference grid (the
// base mesh) to the same place in the envelope (the shape mesh): the point's
// column and row of the grid are found, the column's top and bottom edges
// evaluated in both outlines, and a vertical curve through the row in the
// envelope, bent by the side edges, evaluated at the point's height.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm::envelope {

struct EnvelopeMapRequest {
  FixedPoint* points;  // the path, mapped in place: 4 points a segment
  int32_t pointCount;
  const FixedPoint* envelope;  // the shape mesh
  int32_t envelopeCount;
  const FixedPoint* reference;  // the base mesh, in the path's coordinates
  int32_t referenceCount;
  int32_t rows;
  int32_t columns;
  int16_t style;  // 3 (Distort): every outline segment is taken as straight
};

// Maps the path in place. Points outside every column or row of the grid
// stay where they are; a row or column of zero height or width maps its
// points to its start instead of dividing by zero.
void MapPointsThroughEnvelope(const EnvelopeMapRequest* request);

// The handle class of a point of a 32-point mesh (1-based): 2 for the
// middles of the sides, 1 for the corners, 0 for the others.
int32_t DistortPointClass(int32_t point);

}  // namespace lm::envelope
