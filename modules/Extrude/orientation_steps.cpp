#include "orientation_steps.h"

#include <cmath>

#include "edit_mode.h"
#include "extrude_actions.h"
#include "module_state.h"
#include "record_access.h"
#include "shell/module_globals.h"

namespace lm::extrude {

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
