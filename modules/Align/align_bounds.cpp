#include "align_bounds.h"

#include <algorithm>

#include "sdk/host_services.h"
#include "sdk/sdk.h"
#include "sdk/services/group_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/transform_service.h"
#include "shell/module_globals.h"

namespace lm::align {
namespace {

FixedRect Union(const FixedRect& a, const FixedRect& b) {
  return FixedRect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                   std::max(a.right, b.right)};
}

void Accumulate(FixedRect& accumulator, const FixedRect& measured) {
  if (IsProperRect(accumulator)) {
    if (IsProperRect(measured)) accumulator = Union(accumulator, measured);
  } else {
    accumulator = measured;
  }
}

// The object's own bounds as they stand (its transformation applied).
FixedRect StoredBounds(ObjectRef object, bool includeStroke) {
  FixedRect out{};
  const int32_t kind = Host().GetObjectKind(object);
  if (kind == kObjectGroup) {
    // Members are measured as whole objects, their own transformations included.
    GroupService& groups = *Services().group;
    const int32_t count = groups.GetChildCount(object);
    for (int32_t i = 1; i <= count; ++i) Accumulate(out, AlignBoundsOf(groups.GetChild(object, i), includeStroke));
    return out;
  }
  ObjectService& objects = *Services().object;
  if (kind == kObjectText && objects.GetTextAlignBounds(object, &out, includeStroke ? 0 : 1) == 0) return out;
  if (includeStroke) {
    if (objects.GetStrokedBounds(object, &out, 0) == 0) return out;
  }
  Host().GetObjectBounds(object, &out);
  return out;
}

bool CanInvert(const Matrix& matrix) {
  Matrix inverse{};
  return InvertAffineMatrix(matrix, inverse);
}

}  // namespace

FixedRect AlignBoundsOf(ObjectRef object, bool includeStroke) {
  TransformService& transforms = *Services().transform;
  Matrix matrix = kIdentityMatrix;
  const bool transformed = transforms.GetObjectTransform(object, &matrix) != 0;
  if (!transformed || !CanInvert(matrix)) return StoredBounds(object, includeStroke);
  // Measured untransformed, then the measure is mapped.
  transforms.SetObjectTransform(object, nullptr);
  FixedRect measured = StoredBounds(object, includeStroke);
  transforms.SetObjectTransform(object, &matrix);
  Host().TransformRect(&measured, &matrix);
  return measured;
}

void GetAlignBounds(ObjectRef object, FixedRect& accumulator, bool includeStroke) {
  Accumulate(accumulator, AlignBoundsOf(object, includeStroke));
}

}  // namespace lm::align
