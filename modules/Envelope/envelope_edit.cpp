#include "envelope_edit.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "distort_handles.h"
#include "envelope_alerts.h"
#include "envelope_apply.h"
#include "envelope_data.h"
#include "envelope_mapping.h"
#include "envelope_mesh.h"
#include "envelope_mode_steps.h"
#include "sdk/envelope_records.h"
#include "sdk/host_services.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/sdk.h"
#include "sdk/services/effect_record_suite.h"
#include "sdk/services/undo_service.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::envelope {
namespace {

constexpr int32_t kStrUndoEditCurve = 21026;
constexpr int32_t kStrRedoEditCurve = 21027;
constexpr double kHandleReach = 4.0;  // points around a handle that press it
constexpr int16_t kKeyBackspace = 8, kKeyDelete = 127, kKeyEscapeCode = 27;

struct EditState {
  ObjectRef object = -1;
  int32_t style = 0;
};
EditState gEdit;

using EffectSuite = HeldSuite<EffectRecordSuite>;
EffectSuite EditEffects() { return EffectSuite(kEffectRecordSuiteName, kEffectRecordSuiteVersion); }

struct Record {
  EnvelopeDataHeader header;
  std::vector<FixedPoint> base, shape;
};

std::optional<Record> ReadRecord(ObjectRef object) {
  EffectSuite effects = EditEffects();
  if (!effects) return std::nullopt;
  const int32_t effect = effects->GetObjectEffect(object);
  const auto view = ReadEnvelopeData(effects->GetEffectRecordData(effect), effects->GetEffectRecordSize(effect));
  if (!view) return std::nullopt;
  const EnvelopeDataHeader& h = view->header;
  return Record{h, {view->base, view->base + h.baseCount}, {view->shape, view->shape + h.shapeCount}};
}

// The record with this shape mesh and rectangles, attached in place of the old.
void WriteRecord(ObjectRef object, const Record& record) {
  EffectSuite effects = EditEffects();
  if (!effects) return;
  std::vector<uint8_t> bytes = BuildEnvelopeData(record.header.style, record.base, record.shape, record.header.rows,
                                                 record.header.columns, record.header.frameRect);
  std::memcpy(bytes.data() + offsetof(EnvelopeDataHeader, objectRect), &record.header.objectRect, sizeof(FixedRect));
  effects->AttachEffectData(object, kEnvelopeOwner, bytes.data(), uint32_t(bytes.size()));
  Host().InvalidateObject(object, 1);
}

// The handle (0-based point) of the shape mesh nearest the point, within reach.
int32_t HandleAt(const std::vector<FixedPoint>& shape, const FixedPoint& at) {
  int32_t best = -1;
  double nearest = kHandleReach;
  for (size_t i = 0; i < shape.size(); ++i) {
    const double d = std::hypot(FixedToDouble(shape[i].v - at.v), FixedToDouble(shape[i].h - at.h));
    if (d <= nearest) {
      nearest = d;
      best = int32_t(i);
    }
  }
  return best;
}

// The joint (1-based) a handle of a 32-point outline stands for: a corner or
// midpoint itself, or the end of the side before it at the same place; 0 for
// a control point.
int16_t JointOf(int32_t handle) {
  const int32_t n = handle + 1;
  if (DistortPointClass(n) != 0) return int16_t(n);
  if (n == 1) return 32;
  if (DistortPointClass(n + 1) != 0) return int16_t(n + 1);
  return 0;
}

// Where the drag of a joint leaves a 32-point outline.
void MoveJoint(int32_t style, int16_t joint, const FixedPoint& now, const std::vector<FixedPoint>& start,
               std::vector<FixedPoint>& live) {
  FixedPoint* s = live.data();
  if (DistortPointClass(joint) == 1) {
    // The corner's two blocks: the one that ends at it and the one that starts there.
    const int32_t before = joint == kDistortOutlinePoints ? 29 : joint - 4;
    const int32_t after = joint == kDistortOutlinePoints ? 1 : joint;
    MoveDistortHandle(style, {s, 6, s + before - 1}, now, joint, start.data());
    MoveDistortHandle(style, {nullptr, 6, s + after - 1}, now, joint, start.data());
    return;
  }
  // A midpoint moves along its axis, with its twin; the sides follow the style.
  const int16_t axis = DragAxis(joint, start[size_t(joint - 1)], now);
  FixedPoint d{now.v - start[size_t(joint - 1)].v, now.h - start[size_t(joint - 1)].h};
  if (axis == 1) d.h = 0;
  if (axis == 2) d.v = 0;
  for (int32_t n : {int32_t(joint), joint - 1})
    live[size_t(n - 1)] = {start[size_t(n - 1)].v + d.v, start[size_t(n - 1)].h + d.h};
  MoveDistortHandle(style, {s, 2, s + joint - 1}, now, joint, start.data());
  MoveDistortHandle(style, {nullptr, 4, s + joint - 1}, now, joint, start.data());
}

// A free handle and every anchor at the same place move together.
void MoveHandle(int32_t handle, const FixedPoint& now, const std::vector<FixedPoint>& start,
                std::vector<FixedPoint>& live) {
  const FixedPoint at = start[size_t(handle)];
  const FixedPoint d{now.v - at.v, now.h - at.h};
  for (size_t i = 0; i < start.size(); ++i) {
    const bool anchor = i % 4 == 0 || i % 4 == 3;
    if (i == size_t(handle) || (anchor && start[i] == at && (handle % 4 == 0 || handle % 4 == 3)))
      live[i] = {start[i].v + d.v, start[i].h + d.h};
  }
}

bool DistortStyle(int32_t style) {
  return style == kEnvelopeStraightLine || style == kEnvelopeSingleCusp || style == kEnvelopeDoubleCusp;
}

// The press: the handle under it follows the pointer until the button comes
// up, as one undo step; a press elsewhere or on a control handle of the
// joint styles drags nothing.
int32_t Press(const ToolMouseEvent& event) {
  std::optional<Record> record = ReadRecord(gEdit.object);
  if (!record) return 0;
  const int32_t handle = HandleAt(record->shape, event.point);
  if (handle < 0) return 1;
  const bool joints = DistortStyle(gEdit.style) && record->shape.size() == size_t(kDistortOutlinePoints);
  const int16_t joint = joints ? JointOf(handle) : 0;
  if (joints && joint == 0) return 1;
  const std::vector<FixedPoint> start = record->shape;
  UndoService& undo = *Services().undo;
  if (undo.BeginUndoGroup() != 0) return 1;
  FixedPoint last = event.point;
  bool moved = false;
  while (Host().IsMouseButtonDown() != 0) {
    FixedPoint now{};
    Host().GetMousePosition(&now, 0);
    if (now == last) continue;
    last = now;
    std::vector<FixedPoint> live = start;
    if (joints)
      MoveJoint(gEdit.style, joint, now, start, live);
    else
      MoveHandle(handle, now, start, live);
    record->shape = live;
    WriteRecord(gEdit.object, *record);
    moved = true;
  }
  if (moved) undo.SetUndoText(ModuleString(kStrUndoEditCurve).c_str(), ModuleString(kStrRedoEditCurve).c_str());
  undo.EndUndoGroup(0);
  return 1;
}

int32_t Key(const ToolKeyRecord& key) {
  if (key.key == kKeyBackspace || key.key == kKeyDelete) return 1;
  if (key.key == kKeyEscapeCode) return ExitEnvelopeEdit();
  return 0;
}

int32_t EnvelopeEditHook(uint32_t code, void* data) {
  if (gEdit.object == -1) return 0;
  switch (code) {
    // The hooks hear the tool's press before their own: the first takes the
    // drag, and the tool under the mode does not act on it.
    case TM_TOOL_MOUSE_DOWN:
    case TM_HOOK_MOUSE_DOWN: return data != nullptr ? Press(*static_cast<const ToolMouseEvent*>(data)) : 0;
    case TM_HOOK_KEY_DOWN: return data != nullptr ? Key(*static_cast<const ToolKeyRecord*>(data)) : 0;
    // Leaving the mode other than by Escape is a step Undo takes back.
    case TM_HOOK_END:
    case TM_HOOK_FINISH:
      RecordExitStep(gEdit.object);
      ExitEnvelopeEdit();
      return 1;
    case TM_HOOK_TOOL_CHANGED: {
      // The zoom and the hand look at the edit; any other tool ends it.
      const uint32_t tool = data != nullptr ? static_cast<const ToolChangedRecord*>(data)->code : 0;
      if (tool != FourCC("MAGN") && tool != FourCC("HAND")) {
        RecordExitStep(gEdit.object);
        ExitEnvelopeEdit();
      }
      return 1;
    }
    default: return 0;
  }
}

// The hook runs outside the module's dispatcher: no exception may leave it.
int32_t GuardedEditHook(uint32_t code, void* data) {
  try {
    return EnvelopeEditHook(code, data);
  } catch (...) {
    return 0;
  }
}

}  // namespace

int32_t EnterEnvelopeEdit(ObjectRef object) {
  if (object == -1 || !IsEnvelopedObject(object)) return 0;
  std::optional<Record> record = ReadRecord(object);
  if (!record || record->shape.empty()) return 0;
  if (gEdit.object != -1) ExitEnvelopeEdit();
  if (Host().InstallToolEventHook(&GuardedEditHook) == 0) return 0;
  gEdit = {object, record->header.style};
  // An object moved or scaled since its mesh was written shows the mesh at
  // the same place relative to it.
  FixedRect bounds{};
  Host().GetObjectBounds(object, &bounds);
  const FixedRect before = record->header.objectRect;
  if (before != bounds && before.right > before.left && before.bottom > before.top) {
    const FixedRect oldFrame = record->header.frameRect;
    const FixedRect newFrame = MapRectBetweenRects(oldFrame, before, bounds);
    MapPointsBetweenRects(record->shape.data(), int32_t(record->shape.size()), oldFrame, newFrame);
    record->header.frameRect = newFrame;
    record->header.objectRect = bounds;
    WriteRecord(object, *record);
  }
  return 1;
}

int32_t ExitEnvelopeEdit() {
  if (gEdit.object == -1) return 0;
  const ObjectRef object = gEdit.object;
  gEdit = {};
  Host().RemoveToolEventHook(&GuardedEditHook);
  Host().RecalcObjectBounds(object, 1);
  Host().InvalidateObject(object, 1);
  return 1;
}

ObjectRef EditedEnvelope() { return gEdit.object; }

}  // namespace lm::envelope
