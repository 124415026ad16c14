// Geometry shared by the DXF reader and writer: the arbitrary axis
// algorithm, block matrices, angles, drawing units and unit scales.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/geometry.h"
#include "sdk/unit_records.h"

namespace lm::cadbridge {

// 16.16 values and doubles, rounded as the host rounds.
double ToDouble(Fixed f);
Fixed ToFixed(double d);

// Nine doubles row by row; (x, y) maps to (m0 x + m3 y + m6, m1 x + m4 y + m7).
struct BlockMatrix {
  double m[9];
};

// An entity's object coordinates to world coordinates by its extrusion N.
void OcsToWcs(double point[3], double nx, double ny, double nz);
void ApplyBlockMatrix(const BlockMatrix& matrix, double point[3]);
// out = a x b (a applies first); out may be a or b.
void MultiplyMatrix(BlockMatrix* out, const BlockMatrix& a, const BlockMatrix& b);

// Degrees 0 to 360 of a vector from atan(dy / dx) already in *angle.
void CompleteAngle(double dx, double dy, double* angle);
double AngleOfFixedVector(Fixed dx, Fixed dy);
// The host's angle (16.16 degrees) of the direction from b to a.
Fixed DirectionAngle(const FixedPoint& a, const FixedPoint& b);
void PolarOffset(FixedPoint* out, double degrees, Fixed radius);

// Host angles are whole degrees clockwise from twelve o'clock; their
// quadrants: 2 above right (0 to 89), 1 below right, 4 below left, 3 above
// left, so that a clockwise arc runs from a quadrant to the one numbered
// below it.
int16_t AngleQuadrant(int16_t degrees);
// Shrinks the box of an arc's circle to the half or quarter the arc lies in;
// arcs of more than half a turn keep the whole box.
void ReduceArcRect(int16_t start, int16_t sweep, FixedRect* box);

// Points to drawing units, and a document point to a DXF point (y up).
Fixed FixedToUnits(Fixed value);
void DocToDxfPoint(const FixedPoint& in, FixedPoint* out);

// Points per unit of a host unit record's first word: 1 inch, 2 point,
// 3 centimetre, 4 pica, 5 pixel.
Fixed UnitScale(int16_t unit);
// The document's record of a host unit: the host record with its scale.
void ApplyUnitRecord(const HostUnitRecord& src, DocumentUnitRecord* dest);

// A layer name as DXF names it: only 0-9, A-Z, "-" and "_", in capitals;
// an empty name becomes LAYER and the layer's number.
std::string DxfLayerName(std::string name, int32_t layerNumber);

}  // namespace lm::cadbridge
