#include "selection_transform.h"

#include "curve_text_make.h"
#include "curve_text_object.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/transform_service.h"
#include "shell/module_globals.h"

namespace lm::pathglyph {
namespace {

// The object, or the group holding it, is selected.
bool SelectedWithGroups(ObjectRef object) {
  for (ObjectRef at = object; at != -1 && at != kNoObject; at = Host().GetEnclosingGroup(at)) {
    if (Services().selection->IsObjectSelected(at) != 0) return true;
  }
  return false;
}

}  // namespace

int32_t CurveTextTransformed(ObjectRef object) {
  if (ModuleHostGlobals->propagationSuspended != 0 || !IsCurveTextObject(object)) return 0;
  const ObjectRef path = PathOfCurveText(object);
  // Transformed together, each took the transformation itself.
  if (path == -1 || !SelectedWithGroups(object) || SelectedWithGroups(path)) return 0;
  TransformService& transforms = *Services().transform;
  Matrix matrix = kIdentityMatrix;
  const bool held = transforms.GetObjectTransform(object, &matrix) != 0;
  Host().InvalidateObject(path, 1);
  transforms.SetObjectTransform(path, held ? &matrix : nullptr);
  Host().InvalidateObject(path, 1);
  return 0;
}

}  // namespace lm::pathglyph
