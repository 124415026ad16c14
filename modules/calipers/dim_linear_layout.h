// The layout of a linear dimension: from the two measured points and the
// placement point to its twelve points (extension lines, dimension line,
// outside pieces, label anchor), the label's place, drawing and measuring
// the pieces, and the object's record written from it and read back.
#pragma once

#include <cstdint>

#include "dim_geometry.h"
#include "sdk/dimension_records.h"
#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::calipers {

// The twelve points in the order the record keeps them.
enum GeometryPoint : int {
  kP1 = 0,  // first measured point
  kP2,      // second measured point
  kL,       // placement point: the dimension line passes through it
  kT,       // label anchor
  kE1s,     // first extension line, from a witness gap off P1 ...
  kD1,      // ... through the dimension line's first end ...
  kE1e,     // ... to a witness extension beyond it
  kE2s,
  kD2,
  kE2e,
  kO1,  // outer end of the outside piece at D1
  kO2,  // and at D2
  kGeometryPoints,
};
struct DimGeometry {
  FixedPoint p[kGeometryPoints];
};

// 1 horizontal (tools 1-3), 4 vertical (4-6), 7 oblique (7-11).
int16_t LinearFamily(int16_t tool);
// |dh|, |dv| or the straight distance, by the tool's family.
Fixed LinearDistance(const FixedPoint& p1, const FixedPoint& p2, int16_t tool);

void SetLinearAngles(const DimGeometry& g, int16_t family);
void CentreLinearLabel(DimGeometry& g, int16_t family);
void LayoutLinearGeometry(DimGeometry& g, int16_t family);
// 0 when p lies within the span of a-b seen from its middle; else 1 when p
// is nearer a, 2 when nearer b.
int16_t OutsideSpanSide(const FixedPoint& a, const FixedPoint& b, const FixedPoint& p);
// The first (0) or the turned (1) label box, placed at the anchor.
FixedRect LinearLabelBox(const DimGeometry& g, int16_t which);
void DrawLinearPieces(const DimGeometry& g, DimBounds& bounds, const FixedRect* labelBox, int32_t penMode);
// The label and all pieces, grown by `offset`.
FixedRect LinearBounds(const DimGeometry& g, const FixedPoint& offset);
// The label's font, the current format and standard (lengths in the
// standard's unit) and the font's name into the record.
void StoreLabelSettings(DimensionRecord& record);
void StoreLinearRecord(DimensionRecord& record, const DimGeometry& g, const FixedRect& bounds, int16_t family);
// The record's points for `rect`, its settings made current, laid out again.
void ExpandLinearGeometry(const DimensionRecord& record, const FixedRect& rect, DimGeometry& out);
void RebuildLinearDimension(DimensionRecord& record, ObjectRef object);
int32_t DrawLinearDimension(ObjectRef object, const FixedRect& area);
void DrawLinearPreview(const DimensionRecord& record, const FixedRect& area);

// Around drawing another dimension while one is being placed.
void SaveDimensionState();
void RestoreDimensionState();

}  // namespace lm::calipers
