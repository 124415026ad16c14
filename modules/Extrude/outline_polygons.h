// Drawing objects to flat polygon outlines: the host flattens an object's
// path, the points are cleaned (duplicates, single segments, open paths, the
// point limit) and given one orientation; a composite becomes one point list
// with per-contour counts, the holes running against the first contour.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::extrude {

// An outline keeps at most 599 points.
inline constexpr int32_t kMaxOutlinePoints = 599;
inline constexpr int32_t kOutlineTooManyPoints = -2;

// A point buffer is a host block {word, n, n FixedPoints}.
inline FixedPoint* BufferPoints(void* buffer) {
  return reinterpret_cast<FixedPoint*>(static_cast<uint8_t*>(buffer) + 8);
}
int32_t BufferCount(const void* buffer);

// 0 with *out a buffer the caller frees; -2 for too many points; -1 for no
// outline. *out is 0 on failure.
int32_t ObjToPolyPoints(ObjectRef object, void** out, int32_t unused, bool untransform, double flatness);
void* FlattenObject(ObjectRef object, double flatness, bool untransform);
int16_t RemoveDuplicatePoints(void** buffer);
bool NormalizeOutline(void* buffer, int32_t count);
// Whether the closed outline (last point equal to the first) runs the way
// its corners measure their outside angles.
bool OrientationTest(const FixedPoint* points, int32_t count);
// 16.16 degrees 0..360: the turn from the ray b->a to the ray b->c.
Fixed CornerAngle(const FixedPoint& a, const FixedPoint& b, const FixedPoint& c);
void ReversePolygonPoints(FixedPoint* points, int32_t count);
// Axis 1 mirrors h across the points' bounds, axis 0 mirrors v.
void MirrorPointsInBounds(int32_t axis, FixedPoint* points, int32_t count);

struct ContourPoints {
  void* points = nullptr;  // block of FixedPoints, no header
  void* counts = nullptr;  // block of 32-bit counts
  int32_t contourCount = 0;
  int32_t totalPoints = 0;
};
// 0, or -108 / -1 with every block made freed and `result` emptied.
int16_t CompositeToContours(ObjectRef composite, ContourPoints* result);
void FreeContourPoints(ContourPoints& contours);

bool CanFlattenObject(ObjectRef object);

}  // namespace lm::extrude
