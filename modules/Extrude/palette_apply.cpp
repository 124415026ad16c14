// The palette's Apply: the working settings, turned by the typed rotation
// (or the default 12, 13, 2 degrees), go to the palette's object; a locked,
// refused or failed object is reported and nothing is recorded.
#include <cmath>
#include <cstdlib>

#include "apply_extrusion.h"
#include "edit_mode.h"
#include "extrude_actions.h"
#include "extrude_palette.h"
#include "module_state.h"
#include "orientation_steps.h"
#include "outline_polygons.h"
#include "palette_ids.h"
#include "record_access.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::extrude {
namespace {

// A whole typed number within [low, high]; empty or other text is not.
bool ReadAngleField(DialogWindow* w, int16_t item, double low, double high, double& out) {
  char text[64] = {};
  Host().GetDialogItemText(w, item, text, sizeof text);
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text) return false;
  while (*end == ' ') ++end;
  if (*end != '\0' || !std::isfinite(value) || value < low || value > high) return false;
  out = value;
  return true;
}

}  // namespace

void ShowApplyError(int16_t error, int32_t detail) {
  ToolString operation, reason;
  operation.FromResource(kStrApplyOperation);
  reason.FromResource(detail);
  Host().ShowErrorAlert(error, operation, reason);
}

bool ReadRotationFields(DialogWindow* w, Matrix4& out) {
  double x = 0, y = 0, z = 0;
  if (!ReadAngleField(w, kItemRotationX, -180, 180, x) || !ReadAngleField(w, kItemRotationY, -90, 90, y) ||
      !ReadAngleField(w, kItemRotationZ, -180, 180, z)) {
    return false;
  }
  RotationMatrixFromDegrees(x, y, z, out);
  return true;
}

void ApplyPalette(DialogWindow* w) {
  ExtrudePalette& palette = Module().palette;
  if (palette.currentObject == kNoObject) return;
  if (Host().ConfirmCommand(ToolString().FromResource(kStrConfirmExtrude)) == 0) return;
  if (Host().CommitDialogEdits(w, 1) == 0) return;
  ExtrusionSettings applied = palette.working;
  Matrix4 typed;
  const bool turned = ReadRotationFields(w, typed);
  if (turned) {
    applied.matrix = typed;
  } else {
    RotationMatrixFromDegrees(12.0, 13.0, 2.0, applied.matrix);
  }
  if (PaletteTool* arrow = Host().FindPaletteTool(FourCC("ARRW"))) Host().SelectPaletteTool(arrow);
  if (IsObjectLocked(palette.currentObject)) {
    ShowApplyError(-1, kStrLocked);
    return;
  }
  int32_t refused = 0;
  const int16_t error = ApplyExtrusion(&applied, true, &refused);
  if (error == 0) {
    // A new extrusion took the source's place and its selection.
    if (!IsExtrudedObject(palette.currentObject)) SyncPaletteToSelection(false);
    if (turned && !SameOrientation(palette.currentObject, typed)) EditExtrude(palette.currentObject, typed, false);
    if (refused == 0) RecordExtrudeSettings(applied, IsRecordInEdit(palette.currentObject), 0);
    UpdatePaletteControls(w);
    return;
  }
  ShowApplyError(error, error == kOutlineTooManyPoints ? kStrTooManyPoints
                        : error == -3                  ? kStrTooManyContours
                                                       : kStrNoMemory);
}

}  // namespace lm::extrude
