// Curves' records: their reset, checks, and the tables built from them.
#include <algorithm>
#include <utility>

#include "curves.h"

namespace lm::pixelfx {
namespace {

void Identity(uint8_t table[256]) {
  for (int32_t v = 0; v < 256; ++v) table[v] = uint8_t(v);
}

void Combine(const uint8_t composite[256], const uint8_t own[256], uint8_t combined[256]) {
  for (int32_t v = 0; v < 256; ++v) combined[v] = composite[own[v]];
}

void CombineCurve(CurvesSettings& s, int32_t k) {
  CurveRecord& composite = s.curves[0];
  CurveRecord& curve = s.curves[k];
  if (s.editMode == 0) {
    Combine(composite.pointTable, curve.pointTable, curve.combinedPointTable);
  } else {
    Combine(composite.mapTable, curve.mapTable, curve.combinedMapTable);
  }
}

}  // namespace

void ResetCurve(CurveRecord& curve) {
  curve.pointCount = 2;
  for (CurvePoint& point : curve.points) point = {0, 0};
  curve.points[0] = {0, 0};
  curve.points[1] = {255, 255};
  for (uint8_t* table : {curve.pointTable, curve.combinedPointTable, curve.mapTable, curve.combinedMapTable})
    Identity(table);
  curve.changed = 1;
}

void ResetCurves(CurvesSettings& s) {
  s.currentCurve = 0;
  for (CurveRecord& curve : s.curves) ResetCurve(curve);
}

bool CurvePointsValid(int32_t count, const CurvePoint* points) {
  if (count < 2 || count > kMostCurvePoints) return false;
  for (int32_t i = 0; i < count; ++i) {
    const CurvePoint& p = points[i];
    if (p.input < 0 || p.input > 255 || p.output < 0 || p.output > 255) return false;
    // The spline divides by the steps between inputs.
    if (i > 0 && p.input <= points[i - 1].input) return false;
  }
  return true;
}

void CurveChanged(CurvesSettings& s, int32_t k) {
  if (k < 0 || k >= kCurveCount) return;
  CurveRecord& curve = s.curves[k];
  if (s.editMode == 0) BuildCurveTable(curve.pointCount, curve.points, curve.pointTable);
  // The composite reaches every colour channel; the pop-up names at most four.
  if (k == 0) {
    for (int32_t j = 1; j <= 4; ++j) CombineCurve(s, j);
  } else if (k <= 4) {
    CombineCurve(s, k);
  }
}

void CombineAllCurveTables(CurvesSettings& s) {
  for (int32_t j = 1; j <= 4; ++j) CombineCurve(s, j);
}

const uint8_t* CurveTable(const CurvesSettings& s, int32_t k, bool combined) {
  const CurveRecord& curve = s.curves[std::clamp(k, 0, kCurveCount - 1)];
  if (s.editMode == 0) return combined ? curve.combinedPointTable : curve.pointTable;
  return combined ? curve.combinedMapTable : curve.mapTable;
}

uint8_t* CurveTable(CurvesSettings& s, int32_t k, bool combined) {
  return const_cast<uint8_t*>(CurveTable(std::as_const(s), k, combined));
}

}  // namespace lm::pixelfx
