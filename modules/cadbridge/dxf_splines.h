// The smooth curves of fitted POLYLINEs rebuilt from their frames as paths
// of cubic Bezier segments.
#pragma once

#include <cstdint>
#include <vector>

#include "dxf_bulge_arcs.h"
#include "dxf_geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::cadbridge {

// Spline-fit (flag 4): the frame (vertices flagged 16 or 22) as a clamped
// uniform cubic B-spline, one segment a span. Fewer than 3 frame points
// make nothing; 3 an empty path.
int16_t SplineFrameToBezier(const std::vector<PolylineVertex>& vertices, ObjectRef* out);
// Curve-fit (flag 2): the frame (vertices flagged 22) as a closed uniform
// cubic B-spline, one segment a frame point; 4 frame points at least.
int16_t CurveFitFrameToBezier(const std::vector<PolylineVertex>& vertices, ObjectRef* out);

// SPLINE: a clamped B-spline of degree 1 to 3 from its control points and
// knots, or a smooth curve through its fit points, as a Bezier path.
int16_t ReadSplineEntity(ObjectRef* out, const BlockMatrix* transform);

}  // namespace lm::cadbridge
