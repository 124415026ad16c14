#include "envelope_edit.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "distort_handles.h"
#include "edit_handle_drawing.h"
#include "edit_handles.h"
#include "envelope_apply.h"
#include "envelope_mapping.h"
#include "envelope_mesh.h"
#include "envelope_mode_steps.h"
#include "envelope_record_io.h"
#include "sdk/matrix_points.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/sdk.h"
#include "sdk/services/transform_service.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::envelope {
namespace {

constexpr int16_t kKeyBackspace = 8, kKeyDelete = 127, kKeyEscapeCode = 27;
constexpr int16_t kKeyArrowLeft = 28, kKeyArrowDown = 31;
constexpr double kNudgeStep = 1.0, kShiftNudgeStep = 10.0;  // points

struct EditState {
  ObjectRef object = -1;
  int32_t style = 0;
  int32_t stackPosition = 0;        // where the object stood when the mode started
  Matrix matrix = kIdentityMatrix;  // the object's own, taken when the mode started
  std::vector<bool> selected;       // per handle of the shape mesh
  int16_t joint = 0;                // the joint last pressed, for the joint styles
};
EditState gEdit;

// The shape mesh where it is drawn: through the object's matrix.
std::vector<FixedPoint> EditPoints(const EnvelopeRecordCopy& record) {
  std::vector<FixedPoint> points = record.shape;
  TransformPointList(points.data(), int32_t(points.size()), gEdit.matrix);
  return points;
}

// Edit points written back as the untransformed shape mesh.
void WriteEditPoints(EnvelopeRecordCopy& record, std::vector<FixedPoint> points) {
  UntransformPointList(points.data(), int32_t(points.size()), gEdit.matrix);
  record.shape = std::move(points);
  WriteEnvelopeRecord(gEdit.object, record, false);
}

bool JointStyle(int32_t style, size_t count) {
  return (style == kEnvelopeStraightLine || style == kEnvelopeSingleCusp || style == kEnvelopeDoubleCusp) &&
         count == size_t(kDistortOutlinePoints);
}

void DeselectAll() { std::fill(gEdit.selected.begin(), gEdit.selected.end(), false); }

// Follows the pointer until the button comes up; each new position is
// handed to `step`. True when the pointer moved.
template <typename Step>
bool FollowPointer(FixedPoint last, Step step) {
  bool moved = false;
  while (Host().IsMouseButtonDown() != 0) {
    FixedPoint now{};
    Host().GetMousePosition(&now, 0);
    if (now == last) continue;
    last = now;
    step(now);
    moved = true;
  }
  return moved;
}

// A press on a handle: the joint styles take only joints (a control handle
// deselects and drags nothing; a corner selects its midpoints with it), the
// free ones select the handle unless it is selected already, or with the
// shift key add it to or take it from the selection. The selection then
// follows the pointer.
void PressHandle(EnvelopeRecordCopy& record, const std::vector<FixedPoint>& start, int32_t handle,
                 const ToolMouseEvent& event) {
  std::vector<FixedPoint> live = start;
  if (JointStyle(gEdit.style, start.size())) {
    DeselectAll();
    const int16_t joint = JointOf(handle);
    gEdit.joint = joint;
    if (joint == 0) return;
    for (int32_t h : JointSelection(joint)) gEdit.selected[size_t(h)] = true;
    FollowPointer(event.point, [&](const FixedPoint& now) {
      live = start;
      MoveJoint(gEdit.style, joint, now, start, live);
      WriteEditPoints(record, live);
    });
    return;
  }
  if (event.modifiers & kEventAddKey) {
    MarkHandle(start, handle, !gEdit.selected[size_t(handle)], gEdit.selected);
    FollowPointer(event.point, [](const FixedPoint&) {});
    return;
  }
  if (!gEdit.selected[size_t(handle)]) {
    DeselectAll();
    MarkHandle(start, handle, true, gEdit.selected);
  }
  FollowPointer(event.point, [&](const FixedPoint& now) {
    live = start;
    MoveSelected(gEdit.selected, {now.v - event.point.v, now.h - event.point.h}, start, live);
    WriteEditPoints(record, live);
  });
}

// A press beside the mesh of a free style draws a marquee: the handles in
// it are selected (with the shift key added to the selection); an empty one
// deselects every handle.
void Marquee(const std::vector<FixedPoint>& points, const ToolMouseEvent& event) {
  FixedPoint end = event.point;
  FollowPointer(event.point, [&](const FixedPoint& now) { end = now; });
  const FixedRect r{std::min(event.point.v, end.v), std::min(event.point.h, end.h), std::max(event.point.v, end.v),
                    std::max(event.point.h, end.h)};
  if (!(event.modifiers & kEventAddKey)) DeselectAll();
  if (r.top == r.bottom || r.left == r.right) return;
  for (size_t i = 0; i < points.size(); ++i) {
    const FixedPoint& p = points[i];
    if (p.v >= r.top && p.v <= r.bottom && p.h >= r.left && p.h <= r.right) gEdit.selected[i] = true;
  }
}

// The press: on a handle or the outline it is one undo step of two Edit
// Curve records around what the press did (a press that moves nothing
// writes nothing back); beside the mesh of a free style, a marquee.
int32_t Press(const ToolMouseEvent& event) {
  std::optional<EnvelopeRecordCopy> record = ReadEnvelopeRecord(gEdit.object);
  if (!record) return 0;
  const std::vector<FixedPoint> start = EditPoints(*record);
  gEdit.selected.resize(start.size(), false);
  const int32_t handle = HandleAt(start, event.point);
  if (handle < 0 && !OnOutline(start, event.point)) {
    if (!JointStyle(gEdit.style, start.size())) Marquee(start, event);
    Host().InvalidateObject(gEdit.object, 1);
    return 1;
  }
  Host().BeginUndoStep();
  RecordEditCurveStep(gEdit.object, start, gEdit.matrix);
  if (handle >= 0) PressHandle(*record, start, handle, event);
  if (std::optional<EnvelopeRecordCopy> after = ReadEnvelopeRecord(gEdit.object))
    RecordEditCurveStep(gEdit.object, EditPoints(*after), gEdit.matrix);
  Host().EndUndoStep();
  return 1;
}

// The arrow keys move the selected handles a point (ten with the shift
// key), as one Edit Curve step; with nothing selected they move nothing.
int32_t Nudge(const ToolKeyRecord& key) {
  std::optional<EnvelopeRecordCopy> record = ReadEnvelopeRecord(gEdit.object);
  if (!record) return 0;
  gEdit.selected.resize(record->shape.size(), false);
  if (std::find(gEdit.selected.begin(), gEdit.selected.end(), true) == gEdit.selected.end()) return 1;
  const Fixed step = DoubleToFixed((key.modifiers & kEventAddKey) ? kShiftNudgeStep : kNudgeStep);
  static constexpr int8_t kDirections[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};  // v, h per arrow
  const int8_t* d = kDirections[key.key - kKeyArrowLeft];
  const FixedPoint by{d[0] * step, d[1] * step};
  const std::vector<FixedPoint> start = EditPoints(*record);
  std::vector<FixedPoint> live = start;
  if (JointStyle(gEdit.style, start.size())) {
    if (gEdit.joint == 0) return 1;
    const FixedPoint at = start[size_t(gEdit.joint - 1)];
    MoveJoint(gEdit.style, gEdit.joint, {at.v + by.v, at.h + by.h}, start, live);
  } else {
    MoveSelected(gEdit.selected, by, start, live);
  }
  RecordEditCurveStep(gEdit.object, start, gEdit.matrix);
  WriteEditPoints(*record, live);
  Host().RecalcObjectBounds(gEdit.object, 1);
  return 1;
}

// Over a handle the pointer shows it may drag, over the outline that a
// press there is taken, elsewhere the arrow.
int32_t SetCursor(const ToolMouseEvent& event) {
  constexpr int32_t kCursorHandle = 6, kCursorOutline = 13;
  std::optional<EnvelopeRecordCopy> record = ReadEnvelopeRecord(gEdit.object);
  const std::vector<FixedPoint> points = record ? EditPoints(*record) : std::vector<FixedPoint>{};
  const int32_t cursor = HandleAt(points, event.point) >= 0 ? kCursorHandle
                         : OnOutline(points, event.point)   ? kCursorOutline
                                                            : kCursorArrow;
  Host().SetStandardCursor(cursor);
  return 1;
}

int32_t Key(const ToolKeyRecord& key) {
  if (key.key == kKeyBackspace || key.key == kKeyDelete) return 1;
  if (key.key == kKeyEscapeCode) return ExitEnvelopeEdit();
  if (key.key >= kKeyArrowLeft && key.key <= kKeyArrowDown) return Nudge(key);
  return 0;
}

// The host tells the hooks of one press twice, as the tool's and then as
// their own; by the second the press has been followed to its release, and it
// is not taken again.
int32_t PressOnce(const ToolMouseEvent& event) {
  MouseState state{};
  Host().GetMouseState(&state);
  return state.buttonDown != 0 ? Press(event) : 1;
}

// Leaving the mode other than by Escape is a step Undo takes back.
int32_t EndWithStep() {
  RecordExitStep(gEdit.object);
  ExitEnvelopeEdit();
  return 1;
}

// The zoom and the hand look at the edit; any other tool ends it.
int32_t ToolChanged(const ToolChangedRecord& record) {
  if (record.code != FourCC("MAGN") && record.code != FourCC("HAND")) EndWithStep();
  return 1;
}

// The hooks hear the tool's press before their own: the first takes the drag,
// and the tool under the mode does not act on it.
const MessageTable kEditHookEvents = MessageTable{}
                                         .On<TM_TOOL_MOUSE_DOWN, ToolMouseEvent>(&PressOnce)
                                         .On<TM_HOOK_MOUSE_DOWN>(&PressOnce)
                                         .On<TM_HOOK_KEY_DOWN>(&Key)
                                         .On<TM_HOOK_SET_CURSOR>(&SetCursor)
                                         .On<TM_HOOK_END>(&EndWithStep)
                                         .On<TM_HOOK_FINISH>(&EndWithStep)
                                         .On<TM_HOOK_TOOL_CHANGED>(&ToolChanged)
                                         // Over the view the handles show; the other hooks draw theirs as well.
                                         .On<TM_HOOK_REDRAW>([] {
                                           DrawEnvelopeHandles();
                                           return 0;
                                         });

int32_t EnvelopeEditHook(uint32_t code, void* data) {
  if (gEdit.object == -1) return 0;
  return kEditHookEvents.Dispatch(code, data);
}

// The hook runs outside the module's dispatcher: no exception may leave it.
int32_t GuardedEditHook(uint32_t code, void* data) {
  try {
    return EnvelopeEditHook(code, data);
  } catch (...) {
    return 0;
  }
}

// The object carries the busy flag while its mesh is edited. It is set in
// the host's header itself: the mode is no change of the document to undo.
void MarkEditing(ObjectRef object, bool on) {
  if (ObjectHeader* header = Host().GetObjectHeader(object))
    header->flags = on ? (header->flags | kObjectBusy) : (header->flags & ~uint32_t(kObjectBusy));
}

Matrix ObjectMatrix(ObjectRef object) {
  Matrix matrix = kIdentityMatrix;
  TransformService* transform = Services().transform;
  if (transform == nullptr || transform->GetObjectTransform(object, &matrix) == 0) return kIdentityMatrix;
  return matrix;
}

// What the edit left is what the object is measured by from now on: it keeps
// its place in the stack, its base bounds become its drawing's extent taken
// back through its own matrix, and the record's object rectangle is the one
// the next start of the mode compares with, so that it sees no move.
void MeasureEditedObject(ObjectRef object, int32_t stackPosition) {
  if (stackPosition > 0) Host().SetObjectStackPosition(object, stackPosition);
  const std::optional<FixedRect> drawn = EnvelopeDrawnBounds(object);
  if (!drawn) return;
  const FixedRect base = InverseTransformedRectBounds(*drawn, ObjectMatrix(object));
  Host().SetObjectBaseBounds(object, &base);
  std::optional<EnvelopeRecordCopy> record = ReadEnvelopeRecord(object);
  const FixedRect measured = EnvelopeObjectRect(object);
  if (record && record->header.objectRect != measured) {
    record->header.objectRect = measured;
    WriteEnvelopeRecord(object, *record, false);
  }
}

}  // namespace

int32_t EnterEnvelopeEdit(ObjectRef object) {
  if (object == -1 || !IsEnvelopedObject(object)) return 0;
  std::optional<EnvelopeRecordCopy> record = ReadEnvelopeRecord(object);
  if (!record || record->shape.empty()) return 0;
  if (gEdit.object != -1) ExitEnvelopeEdit();
  if (Host().InstallToolEventHook(&GuardedEditHook) == 0) return 0;
  gEdit = {object,
           record->header.style,
           Host().GetObjectStackPosition(object),
           ObjectMatrix(object),
           std::vector<bool>(record->shape.size(), false),
           0};
  MarkEditing(object, true);
  // An object moved or scaled since its mesh was written shows the mesh at
  // the same place relative to it.
  const FixedRect bounds = EnvelopeObjectRect(object);
  const FixedRect before = record->header.objectRect;
  if (before != bounds && before.right > before.left && before.bottom > before.top) {
    const FixedRect oldFrame = record->header.frameRect;
    const FixedRect newFrame = MapRectBetweenRects(oldFrame, before, bounds);
    MapPointsBetweenRects(record->shape.data(), int32_t(record->shape.size()), oldFrame, newFrame);
    record->header.frameRect = newFrame;
    record->header.objectRect = bounds;
    WriteEnvelopeRecord(object, *record);
  }
  return 1;
}

int32_t ExitEnvelopeEdit() {
  if (gEdit.object == -1) return 0;
  const ObjectRef object = gEdit.object;
  const int32_t stackPosition = gEdit.stackPosition;
  gEdit = {};
  Host().RemoveToolEventHook(&GuardedEditHook);
  MarkEditing(object, false);
  MeasureEditedObject(object, stackPosition);
  Host().RecalcObjectBounds(object, 1);
  Host().InvalidateObject(object, 1);
  return 1;
}

ObjectRef EditedEnvelope() { return gEdit.object; }

std::vector<FixedPoint> EnvelopeEditPoints() {
  std::optional<EnvelopeRecordCopy> record = ReadEnvelopeRecord(gEdit.object);
  return record ? EditPoints(*record) : std::vector<FixedPoint>{};
}

std::vector<bool> SelectedEnvelopeHandles() { return gEdit.selected; }

}  // namespace lm::envelope
