#include "outline_polygons.h"

#include <cstring>

#include "math3d.h"
#include "record_builders.h"
#include "sdk/matrix.h"
#include "sdk/services/transform_service.h"
#include "shell/module_globals.h"

namespace lm::extrude {
namespace {

constexpr Fixed kSliverOffset = 15;
constexpr Fixed kReturnOffset = 1;
constexpr Fixed kFixedPi = 205888;
constexpr Fixed kFullTurnDegrees = 23592960;

uint32_t BufferBytes(int64_t count) { return uint32_t(8 + 8 * count); }

void SetBufferCount(void* buffer, int32_t count) { std::memcpy(static_cast<uint8_t*>(buffer) + 4, &count, 4); }

// Grows the buffer by `more` points; false leaves it as it was.
bool GrowBuffer(void** buffer, int32_t more) {
  const int64_t count = BufferCount(*buffer) + int64_t(more);
  return count < INT32_MAX / 8 && ResizeBlock(buffer, BufferBytes(count)) == 0;
}

FixedPoint Offset(FixedPoint p, Fixed by) {
  return {Fixed(uint32_t(p.v) + uint32_t(by)), Fixed(uint32_t(p.h) + uint32_t(by))};
}

Fixed ToDegrees(Fixed radians) {
  Fixed degrees = Host().FixedDiv(radians * 180, kFixedPi);
  if (degrees < 0) degrees += kFullTurnDegrees;
  return degrees;
}

// The closed outline's points in the orientation the test passes (or fails
// when `against`).
void Orient(void* buffer, bool against) {
  FixedPoint* points = BufferPoints(buffer);
  const int32_t n = BufferCount(buffer);
  if (OrientationTest(points, n) == against) ReversePolygonPoints(points, n);
}

}  // namespace

int32_t BufferCount(const void* buffer) {
  int32_t count = 0;
  std::memcpy(&count, static_cast<const uint8_t*>(buffer) + 4, 4);
  return count;
}

void* FlattenObject(ObjectRef object, double flatness, bool untransform) {
  void* buffer = Host().FlattenObjectToPoints(object, 0, flatness);
  if (buffer == nullptr) buffer = Host().FlattenObjectToPoints(object, 0, 1.0);
  if (buffer != nullptr && untransform) {
    Matrix matrix = kIdentityMatrix;
    Services().transform->GetEffectiveTransform(object, &matrix);
    FixedPoint* points = BufferPoints(buffer);
    for (int32_t i = 0; i < BufferCount(buffer); ++i) Host().UntransformFixedPoint(&points[i], &matrix);
  }
  return buffer;
}

int32_t ObjToPolyPoints(ObjectRef object, void** out, int32_t, bool untransform, double flatness) {
  *out = FlattenObject(object, flatness, untransform);
  if (*out == nullptr) return -1;
  if (BufferCount(*out) == 2) {
    // A single segment becomes a thin closed sliver.
    if (GrowBuffer(out, 3)) {
      FixedPoint* p = BufferPoints(*out);
      const FixedPoint p1 = p[0], p2 = p[1];
      p[2] = Offset(p2, kSliverOffset);
      p[3] = Offset(p1, kSliverOffset);
      p[4] = p1;
      SetBufferCount(*out, 5);
    }
    return 0;
  }
  if (RemoveDuplicatePoints(out) != 0 || BufferCount(*out) < 2) {
    // Nothing that encloses or runs anywhere is left.
    FreeBlock(*out);
    return -1;
  }
  if (BufferCount(*out) > kMaxOutlinePoints) {
    FreeBlock(*out);
    return kOutlineTooManyPoints;
  }
  if (BufferCount(*out) == 2) {
    if (!GrowBuffer(out, 2)) return 0;
    FixedPoint* p = BufferPoints(*out);
    const FixedPoint p1 = p[0], p2 = p[1];
    const FixedPoint third{Fixed((int64_t(p2.v) - p1.v) / 3), Fixed((int64_t(p2.h) - p1.h) / 3)};
    p[1] = {p1.v + third.v, p1.h + third.h};
    p[2] = {p2.v - third.v, p2.h - third.h};
    p[3] = p2;
    SetBufferCount(*out, 4);
  }
  const int32_t n = BufferCount(*out);
  if (BufferPoints(*out)[0] != BufferPoints(*out)[n - 1] && GrowBuffer(out, n + 1)) {
    // An open outline runs out along the path and back one unit beside it.
    FixedPoint* p = BufferPoints(*out);
    for (int32_t i = 0; i < n; ++i) p[n + i] = Offset(p[n - 1 - i], kReturnOffset);
    p[2 * n] = p[0];
    SetBufferCount(*out, 2 * n + 1);
  }
  NormalizeOutline(*out, BufferCount(*out));
  return 0;
}

int16_t RemoveDuplicatePoints(void** buffer) {
  FixedPoint* p = BufferPoints(*buffer);
  const int32_t n = BufferCount(*buffer);
  if (n < 1) return 0;
  int32_t kept = 1;
  for (int32_t i = 1; i < n; ++i) {
    if (p[i] != p[kept - 1]) p[kept++] = p[i];
  }
  if (kept == n) return 0;
  SetBufferCount(*buffer, kept);
  return ResizeBlock(buffer, BufferBytes(kept));
}

bool NormalizeOutline(void* buffer, int32_t count) {
  FixedPoint* points = BufferPoints(buffer);
  if (!OrientationTest(points, count)) ReversePolygonPoints(points, count);
  return true;
}

Fixed CornerAngle(const FixedPoint& a, const FixedPoint& b, const FixedPoint& c) {
  const Fixed first = ToDegrees(Host().FixedAtan2(b.h - a.h, b.v - a.v));
  const Fixed second = ToDegrees(Host().FixedAtan2(b.h - c.h, b.v - c.v));
  Fixed turn = second - first;
  if (turn < 0) turn += kFullTurnDegrees;
  return turn;
}

bool OrientationTest(const FixedPoint* p, int32_t n) {
  // Fewer than three points have no corners to measure.
  if (n < 3) return true;
  int32_t sum = (n - 1) * 180 - 360;
  for (int32_t i = 0; i + 2 < n; ++i) sum -= CornerAngle(p[i], p[i + 1], p[i + 2]) >> 16;
  sum -= CornerAngle(p[n - 2], p[0], p[1]) >> 16;
  return sum < 0;
}

void ReversePolygonPoints(FixedPoint* points, int32_t count) {
  for (int32_t i = 0; i <= (count - 1) / 2; ++i) std::swap(points[i], points[count - 1 - i]);
}

void MirrorPointsInBounds(int32_t axis, FixedPoint* points, int32_t count) {
  FixedRect b;
  PointsBounds(points, count, b);
  for (int32_t i = 0; i < count; ++i) {
    if (axis == 1) points[i].h = b.left + (b.right - points[i].h);
    if (axis == 0) points[i].v = b.top + (b.bottom - points[i].v);
  }
}

void FreeContourPoints(ContourPoints& contours) {
  FreeBlock(contours.points);
  FreeBlock(contours.counts);
  contours.contourCount = 0;
  contours.totalPoints = 0;
}

int16_t CompositeToContours(ObjectRef composite, ContourPoints* result) {
  *result = ContourPoints{};
  // Every member must be a path: a group or a member without an outline is refused.
  const int32_t members = Host().CountMemberObjects(composite);
  for (int32_t i = 0; i < members; ++i) {
    const ObjectRef member = Host().GetMemberObject(composite, i);
    if (Host().GetObjectKind(member) == kObjectGroup || !CanFlattenObject(member)) return -108;
  }
  if (members < 1) return -1;
  result->contourCount = members;
  if (AllocZeroedBlock(&result->counts, 4 * uint32_t(members)) != 0) return -1;
  int16_t error = 0;
  for (int32_t i = 0; i < members && error == 0; ++i) {
    error = -108;
    const ObjectRef member = Host().GetMemberObject(composite, i);
    void* buffer = nullptr;
    if (i == 0) {
      error = int16_t(ObjToPolyPoints(member, &buffer, 0, false, 1.0));
      if (buffer != nullptr && RemoveDuplicatePoints(&buffer) == 0) Orient(buffer, false);
    } else {
      buffer = Host().ConvertObjectToPath(member, 0);
      if (buffer != nullptr && RemoveDuplicatePoints(&buffer) == 0) Orient(buffer, true);
    }
    if (buffer == nullptr) continue;
    const int32_t k = BufferCount(buffer);
    const int64_t total = int64_t(result->totalPoints) + k;
    error = total < INT32_MAX / 8 ? EnsureBlockSize(&result->points, uint32_t(8 * total)) : int16_t(-1);
    if (error == 0) {
      result->totalPoints = int32_t(total);
      static_cast<int32_t*>(result->counts)[i] = k;
      Host().MoveBytes(BufferPoints(buffer), static_cast<FixedPoint*>(result->points) + (total - k), uint32_t(8 * k));
    }
    Host().FreeMemBlock(buffer);
  }
  if (error != 0) FreeContourPoints(*result);
  return error;
}

bool CanFlattenObject(ObjectRef object) {
  void* path = Host().ConvertObjectToPath(object, 0);
  if (path == nullptr) return false;
  Host().FreeMemBlock(path);
  return true;
}

}  // namespace lm::extrude
