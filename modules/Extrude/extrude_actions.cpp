#include "extrude_actions.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "apply_extrusion.h"
#include "edit_mode.h"
#include "extrude_ids.h"
#include "extrude_palette.h"
#include "module_state.h"
#include "orientation_steps.h"
#include "palette_ids.h"
#include "record_access.h"
#include "sdk/host_services.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::extrude {
namespace {

ActionService& Actions() { return *Services().action; }

ExtrusionSettings FreshWithDefaultTurn() {
  ExtrusionSettings s = ExtrusionSettings::Fresh();
  RotationMatrixFromDegrees(12, 13, 2, s.matrix);
  return s;
}

bool ConfirmExtrude() { return Host().ConfirmCommand(ToolString().FromResource(kStrConfirmExtrude)) != 0; }

// The object the light and rotation steps act on: the palette's object
// when nothing is selected, the one selected extruded object, else none.
ObjectRef StepTarget() {
  const SelectionService& selection = *Services().selection;
  const int32_t count = selection.GetSelectionCount();
  if (count == 0) return Module().palette.currentObject;
  if (count != 1) return kNoObject;
  const ObjectRef object = selection.GetSelectedObject(1);
  return ConfirmExtrude() && IsExtrudedObject(object) ? object : kNoObject;
}

int32_t SelectAgain(ObjectRef object) {
  ObjectPosition position{};
  if (object == kNoObject || Services().page->FindObjectLayer(0, object, &position) != 0) return 0;
  return Services().selection->SelectObject(object, &position, 1, 0);
}

}  // namespace

ExtrudeAction::ExtrudeAction() : ModuleAction(kExtrudeOwner, kExtrudeActionId, 0, 1) { OnResetParameters(); }
ExtrudeAction::ExtrudeAction(const ExtrusionSettings& from)
    : ModuleAction(kExtrudeOwner, kExtrudeActionId, 0, 1), settings(from) {}

void ExtrudeAction::OnResetParameters() { settings = FreshWithDefaultTurn(); }

int32_t ExtrudeAction::OnCanRun() { return ConfirmExtrude() && Services().selection->GetSelectionCount() == 1; }

int32_t ExtrudeAction::OnRun() {
  ShowObjectInPalette(Services().selection->GetSelectedObject(1));
  ExtrusionSettings applied = settings;
  const int16_t status = ApplyExtrusion(&applied, false, nullptr);
  if (status != 0) return status;
  // The object made (or the extruded one) takes the step's turn; the source
  // of a new extrusion is gone by now.
  SyncPaletteToSelection(false);
  const ObjectRef object = Module().palette.currentObject;
  // A circular extrusion is made with the step's turn already; a turn of
  // the same again would count as an edit and reframe the object.
  if (IsExtrudedObject(object) && !SameOrientation(object, settings.matrix))
    EditExtrude(object, settings.matrix, false);
  EndReplayedEdit(object);
  if (object != kNoObject) Actions().SetActionObject(1, reinterpret_cast<void*>(intptr_t(object)));
  return SelectAgain(object);
}

SetExtrudeLightAction::SetExtrudeLightAction() : ModuleAction(kExtrudeOwner, kSetExtrudeLightActionId, 0, 0) {
  OnResetParameters();
}
SetExtrudeLightAction::SetExtrudeLightAction(const double from[3])
    : ModuleAction(kExtrudeOwner, kSetExtrudeLightActionId, 0, 0) {
  std::memcpy(position, from, sizeof position);
}

void SetExtrudeLightAction::OnResetParameters() { position[0] = position[1] = position[2] = 0; }

int32_t SetExtrudeLightAction::OnRun() {
  const ObjectRef target = StepTarget();
  if (target == kNoObject) return 0;
  ExtrusionSettings s = ExtrusionSettings::BuiltIn();
  GetSettingsForObject(target, &s);
  s.light.position = {position[0], position[1], position[2]};
  ExtrudePalette& palette = Module().palette;
  const ObjectRef remembered = palette.currentObject;
  palette.currentObject = target;
  const int16_t status = ApplyExtrusion(&s, false, nullptr);
  palette.currentObject = remembered;
  return status;
}

Rotate3DAction::Rotate3DAction() : ModuleAction(kExtrudeOwner, kRotate3DActionId, 0, 0) { OnResetParameters(); }
Rotate3DAction::Rotate3DAction(int32_t axis, double angle)
    : ModuleAction(kExtrudeOwner, kRotate3DActionId, 0, 0), axis(axis), angle(angle) {}

void Rotate3DAction::OnResetParameters() {
  axis = 0;
  angle = kStepRadians;
}

int32_t Rotate3DAction::OnRun() {
  const ObjectRef target = StepTarget();
  if (target == kNoObject) return 0;
  Module().palette.currentObject = target;
  const double rounded = std::trunc(angle + 0.5);
  const int32_t steps = std::isfinite(rounded) ? int32_t(std::min(std::fabs(rounded), 3600.0)) / 10 : 0;
  for (int32_t i = 0; i < steps; ++i) RotateStep(target, axis, angle > 0);
  EndReplayedEdit(target);
  return SelectAgain(target);
}

int32_t PerformExtrudeWithValues(int16_t type, double sweepAngle, int32_t steps, int32_t context) {
  ExtrusionSettings s = FreshWithDefaultTurn();
  s.type = type;
  s.sweepAngle = sweepAngle;
  s.steps = steps;
  ExtrudeAction action(s);
  return Actions().PerformAction(&action, context);
}

void RecordExtrudeSettings(const ExtrusionSettings& settings, bool deferred, int32_t context) {
  if (deferred) {
    Pending().settings = settings;
    Pending().flags |= 4;
    return;
  }
  ExtrudeAction action(settings);
  Actions().PerformAction(&action, context);
  const ObjectRef object = Module().palette.currentObject;
  if (object != kNoObject) Actions().SetActionObject(1, reinterpret_cast<void*>(intptr_t(object)));
}

void RecordExtrudeLight(const double position[3], bool deferred, int32_t context) {
  if (deferred) {
    std::memcpy(Pending().lightPosition, position, sizeof Pending().lightPosition);
    Pending().flags |= 1;
    return;
  }
  SetExtrudeLightAction action(position);
  Actions().PerformAction(&action, context);
}

void RecordRotate3D(int32_t axis, double angle, bool deferred, int32_t context) {
  if (deferred) {
    if (axis >= 0 && axis <= 2) Pending().angles[axis] += angle;
    Pending().flags |= 2;
    return;
  }
  Rotate3DAction action(axis, angle);
  Actions().PerformAction(&action, context);
}

PendingActions& Pending() {
  static PendingActions pending;
  return pending;
}

void FlushPendingExtrudeActions() {
  PendingActions& p = Pending();
  // Unrecorded, they are done with too: a later recording must not get them.
  if (Actions().IsRecording() == 0) {
    p.flushed = 1;
    return;
  }
  if ((p.flags & 4) != 0) RecordExtrudeSettings(p.settings, false, 0);
  if ((p.flags & 2) != 0) {
    for (int32_t axis = 0; axis < 3; ++axis) {
      if (p.angles[axis] != 0.0) RecordRotate3D(axis, p.angles[axis], false, 0);
    }
  }
  if ((p.flags & 1) != 0) RecordExtrudeLight(p.lightPosition, false, 0);
  p.flushed = 1;
}

void ClearPendingExtrudeActions() {
  PendingActions& p = Pending();
  if (p.flushed != 1) return;
  p.flushed = 0;
  p.flags = 0;
  p.angles[0] = p.angles[1] = p.angles[2] = 0;
}

void InitPendingExtrudeActions() {
  Pending().settings = ExtrusionSettings::BuiltIn();
  Pending().flags = 0;
}

void PlayExtrudeAction(ActionPlayRecord& record) {
  switch (record.actionId) {
    case kExtrudeActionId: {
      ExtrudeAction action;
      record.result = Actions().ReplayAction(&action, record.descriptor, record.context);
      return;
    }
    case kSetExtrudeLightActionId: {
      SetExtrudeLightAction action;
      record.result = Actions().ReplayAction(&action, record.descriptor, record.context);
      return;
    }
    case kRotate3DActionId: {
      Rotate3DAction action;
      record.result = Actions().ReplayAction(&action, record.descriptor, record.context);
      return;
    }
    default: record.result = -1;
  }
}

int32_t PerformExtrudeRecord(const ActionPerformRecord& record) {
  // Never read past the block the host hands over: the two stored forms
  // have exactly these sizes.
  const bool own = record.actionId == kExtrudeActionId || record.actionId == kRotate3DActionId;
  if (!own) return 0;
  if (record.data == nullptr) return -1;
  const auto* data = static_cast<const uint8_t*>(record.data);
  if (record.actionId == kExtrudeActionId && record.size == 24) {
    int16_t type = 0;
    double sweepAngle = 0;
    int32_t steps = 0;
    std::memcpy(&type, data, 2);
    std::memcpy(&sweepAngle, data + 8, 8);
    std::memcpy(&steps, data + 16, 4);
    return PerformExtrudeWithValues(type, sweepAngle, steps, record.context);
  }
  if (record.actionId == kRotate3DActionId && record.size == 16) {
    double angle = 0;
    int16_t axis = 0;
    std::memcpy(&angle, data, 8);
    std::memcpy(&axis, data + 8, 2);
    Rotate3DAction action(axis, angle);
    return Actions().PerformAction(&action, record.context);
  }
  return -1;
}

}  // namespace lm::extrude
