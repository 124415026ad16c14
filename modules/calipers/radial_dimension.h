// Tools 13 and 14, the radius and the diameter of an oval or an arc: a press
// picks the curve, the drag places the leader through the pointer, and the
// dimension object keeps seven points as fractions of its frame, linked to
// the curve it measures.
#pragma once

#include <cstdint>

#include "dim_geometry.h"
#include "dim_settings.h"
#include "sdk/procs/documents_types.h"

namespace lm::calipers {

// The points in the order the record keeps them.
enum RadialPoint : int {
  kRadialK = 0,  // centre of the curve
  kRadialM,      // placement point
  kRadialT,      // label anchor
  kRadialQ1,     // where the line from K through M meets the curve, nearer M
  kRadialQ2,     // the opposite crossing
  kRadialX1,     // outer end of the outside stub at Q1
  kRadialX2,     // and at Q2
  kRadialPoints,
};
struct RadialGeometry {
  FixedPoint p[kRadialPoints];
};

// Q1 and Q2 where the line from K towards M meets the ellipse of squared
// half-axes `vr2` (vertical) and `hr2`, with K in the curve's own
// coordinates; K, Q1 and Q2 come out in document coordinates.
void ComputeRadialCurvePoints(RadialGeometry& g, ObjectRef curve, double vr2, double hr2);
// M turned about K to the nearest multiple of 45 degrees.
void SnapRadialTo45(RadialGeometry& g);
// The stubs X1, X2 and the label anchor T with its justification.
void PlaceRadialStubsAndAnchor(RadialGeometry& g, int16_t tool);
// M to the middle of the radius (tool 13) or onto the centre (14).
void CentreRadialLabel(RadialGeometry& g, int16_t tool);
// The radius K-Q1 (tool 13) or the diameter Q1-Q2.
Fixed RadialValue(const RadialGeometry& g, int16_t tool);
void DrawRadialPieces(const RadialGeometry& g, int16_t tool, DimBounds& bounds, const FixedRect* labelBox,
                      int32_t penMode);
// The label box placed at T.
FixedRect RadialLabelBox(const RadialGeometry& g);
// The label, the pieces and all seven points, so that every point is a
// fraction of the frame the record can hold.
FixedRect RadialBounds(const RadialGeometry& g, int16_t tool);
void StoreRadialRecord(DimensionRecord& record, const RadialGeometry& g, const FixedRect& bounds, int16_t tool);
// The record's points for `rect`, its settings made current, the stubs,
// anchor and value recomputed (Q1 and Q2 stay as stored).
void ExpandRadialGeometry(const DimensionRecord& record, const FixedRect& rect, RadialGeometry& g);

int32_t RadialDimensionClick(DimToolData* data, Fixed v, Fixed h, int16_t tool);
void RebuildRadialDimension(DimensionRecord& record, ObjectRef object);
int32_t DrawRadialDimension(ObjectRef object, const FixedRect& area);
void DrawRadialPreview(const DimensionRecord& record, const FixedRect& area);

}  // namespace lm::calipers
