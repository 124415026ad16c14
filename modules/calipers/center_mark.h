// Tool 15, the centre mark of a circle, ellipse or arc: a short cross at the
// centre and four centre lines that start beyond a gap and run through the
// curve to a little past it. The pointer turns the mark (Alt snaps it to
// steps of 45 degrees) until a second press fixes it.
#pragma once

#include <cstdint>

#include "dim_settings.h"
#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::calipers {

// 0 the centre; 1-4 the cross's ends; 5-8 the centre lines' starts; 9-12
// where the cross's lines meet the curve; 13-16 those moved out by the
// centre extension; 17 the direction point.
inline constexpr int kCenterMarkPoints = 18;
struct CenterMarkGeometry {
  FixedPoint p[kCenterMarkPoints];
};

// Points 1-16 from the centre, the direction point and the curve's squared
// half-axes (vertical a, horizontal b) in the curve's own coordinates.
void ComputeCenterMark(CenterMarkGeometry& g, ObjectRef curve, double a, double b);
// Points 1-8 and 13-16 again from 0 and 9-12; point 17 becomes point 9.
void DeriveCenterMark(CenterMarkGeometry& g);
// The points' bounding rectangle grown by the margins, in whole points.
FixedRect CenterMarkFrame(const CenterMarkGeometry& g, Fixed marginV, Fixed marginH);
void CenterMarkToRecord(DimensionRecord& record, const CenterMarkGeometry& g, const FixedRect& frame);
void RecordToCenterMark(const DimensionRecord& record, const FixedRect& frame, CenterMarkGeometry& g);
// The direction point snapped about the centre to the nearest 45 degrees.
void SnapCenterDirection(CenterMarkGeometry& g);

int32_t CenterMarkMouseDown(DimToolData* data, Fixed v, Fixed h, int16_t tool);
void RebuildCenterMark(DimensionRecord& record, ObjectRef object);
int32_t DrawCenterMark(ObjectRef object, const FixedRect& area);
void DrawCenterMarkData(const DimensionRecord& record, const FixedRect& area);

}  // namespace lm::calipers
