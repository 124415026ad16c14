#include "orientation_steps.h"

#include <cmath>

#include "apply_extrusion.h"
#include "extrude_actions.h"
#include "extrude_undo.h"
#include "module_state.h"
#include "record_access.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::extrude {

int16_t EditExtrude(ObjectRef object, const Matrix4& m, bool compose) {
  if (!IsExtrudedObject(object) || !RecordOf(object)) return -1;
  UndoService& undo = *Services().undo;
  if (const int32_t status = undo.BeginUndoGroup(); status != 0) return int16_t(status);
  double matrix[16], sizes[3];
  GetObjectOrientation(object, matrix, sizes);
  const int32_t status = PostOrientationUndo(object, matrix, sizes) ? 0 : -1;
  if (status == 0) {
    Matrix4 orientation;
    GetExtrusionOrientation(object, &orientation);
    if (compose) {
      MatrixPostMultiply(orientation, m);
    } else {
      orientation = m;
    }
    SetExtrusionOrientation(object, &orientation);
    FitFrameToRecord(object);
    Host().RecalcObjectBounds(object, 1);
  }
  return int16_t(undo.EndUndoGroup(status));
}

void RotateStep(ObjectRef object, int32_t axis, bool positive) {
  if (!IsExtrudedObject(object)) return;
  const double a = (positive ? 10.0 : -10.0) * 3.141592653589793 / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  Matrix4 m;
  MatrixIdentity(m);
  if (axis == 0) {
    m.m[1][1] = c, m.m[1][2] = -s, m.m[2][1] = s, m.m[2][2] = c;
  } else if (axis == 1) {
    m.m[0][0] = c, m.m[0][2] = s, m.m[2][0] = -s, m.m[2][2] = c;
  } else {
    m.m[0][0] = c, m.m[0][1] = -s, m.m[1][0] = s, m.m[1][1] = c;
  }
  EditExtrude(object, m, true);
  RecordRotate3D(axis, a, IsRecordInEdit(Module().palette.currentObject), 0);
}

}  // namespace lm::extrude
