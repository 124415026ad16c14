#include "easy_shape_edit.h"

#include <cstring>
#include <optional>
#include <vector>

#include "easy_shape_data.h"
#include "easy_shape_draw.h"
#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "sdk/matrix_points.h"
#include "sdk/procs/ui_types.h"
#include "sdk/procs/undo_types.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/services/undo_service.h"
#include "shape_handles.h"
#include "shapekit_ids.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "tool_events.h"
#include "trackkit/tracking_hook.h"

namespace lm::shapekit {
namespace {

constexpr int32_t kEditSlot = 1;
constexpr int32_t kHandleReach = 0x30000;  // 3 units
constexpr Fixed kHandleMark = 0x20000;     // half the side of a handle's mark
constexpr int32_t kCursorOnHandle = 6;
constexpr int32_t kCursorArrow = 1;
constexpr int16_t kEditPenXor = 10;

// The handle drag's undo record: the object, its frame before, and its data
// before followed by room for the exchange.
struct DragUndoHeader {
  ObjectRef object;
  FixedRect frame;
};
constexpr uint32_t kDragUndoHeaderSize = sizeof(DragUndoHeader);
static_assert(kDragUndoHeaderSize == 20);

ObjectRef EditedObject() {
  const SharedSlot slot = Host().FindSharedSlot(kShapekitOwner, kEditSlot);
  return slot == 0 ? -1 : ObjectRef(reinterpret_cast<intptr_t>(Host().GetSharedSlotValue(slot)) - 1);
}

void SetEditedObject(ObjectRef object) {
  // The slot holds the object plus one, so that an empty slot means none.
  if (const SharedSlot slot = Host().FindSharedSlot(kShapekitOwner, kEditSlot); slot != 0)
    Host().SetSharedSlotValue(slot, reinterpret_cast<void*>(intptr_t(object) + 1));
}

std::optional<EasyShape> ShapeData(ObjectRef object) {
  const auto* data = static_cast<const uint8_t*>(Host().GetPluginObjectData(object));
  if (data == nullptr || !IsEasyShape(object)) return std::nullopt;
  return ParseEasyShapeData({data, Host().GetPluginObjectDataSize(object)});
}

FixedRect FrameOf(ObjectRef object) {
  FixedRect frame{};
  Host().GetObjectFrame(object, &frame);
  return frame;
}

std::vector<ShapeHandle> HandlesOf(ObjectRef object) {
  const std::optional<EasyShape> shape = ShapeData(object);
  return shape ? BuildHandleList(*shape, FrameOf(object)) : std::vector<ShapeHandle>{};
}

ViewProcs& View() { return *ModuleHostGlobals->hostContext->viewProcs; }

// The matrix the object is drawn through (its groups' and its own), if any.
std::optional<Matrix> DrawnMatrix(ObjectRef object) {
  Matrix matrix = kIdentityMatrix;
  TransformService* transform = Services().transform;
  if (transform == nullptr || transform->GetEffectiveTransform(object, &matrix) == 0) return std::nullopt;
  return matrix;
}

// A point of the view in the object's own space, where its handles are.
FixedPoint OwnPoint(ObjectRef object, const FixedPoint& point) {
  const std::optional<Matrix> matrix = DrawnMatrix(object);
  return matrix ? UntransformFixedPoint(point, *matrix) : point;
}

// Handle marks in the inverting pen: drawing them twice takes them away.
void DrawHandles(ObjectRef object) {
  const std::vector<ShapeHandle> handles = HandlesOf(object);
  if (handles.empty()) return;
  View().BeginViewDrawing();
  const int16_t saved = trackkit::SetDrawMode(kEditPenXor);
  DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
  // The marks sit where the handles are drawn, through the object's matrix.
  const std::optional<Matrix> matrix = DrawnMatrix(object);
  for (const ShapeHandle& handle : handles) {
    const FixedPoint at = matrix ? TransformFixedPoint(handle.position, *matrix) : handle.position;
    const FixedRect mark{at.v - kHandleMark, at.h - kHandleMark, at.v + kHandleMark, at.h + kHandleMark};
    port.DrawRect(kVerbFrame, &mark);
  }
  trackkit::SetDrawMode(saved);
  View().EndViewDrawing();
}

// The outline where the object is drawn, through its matrix.
void DrawOutline(ObjectRef object, const FixedRect& frame) {
  View().BeginViewDrawing();
  DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
  const std::optional<Matrix> matrix = DrawnMatrix(object);
  if (matrix) port.PushPortMatrix(&*matrix);
  DrawEasyShapeObject(object, frame, kVerbFrame, false);
  if (matrix) port.PopPortMatrix();
  View().EndViewDrawing();
}

int32_t StoreShape(ObjectRef object, const EasyShape& shape) {
  const std::vector<uint8_t> data = BuildEasyShapeData(PathBlockOf(shape), shape.shapeTemplate);
  return Host().SetObjectData(object, data.data(), uint32_t(data.size()));
}

// Undo and redo alike exchange the recorded frame and data with the
// object's own.
int32_t DragUndoProc(UndoRecord* record, int32_t code, void*) {
  if (code != kUndoCodeUndo && code != kUndoCodeRedo) return 0;
  auto* bytes = static_cast<uint8_t*>(Services().undo->GetUndoRecordData(record));
  DragUndoHeader header{};
  std::memcpy(&header, bytes, sizeof header);
  const ObjectRef object = header.object;
  const uint32_t size = Host().GetPluginObjectDataSize(object);
  const auto* current = static_cast<const uint8_t*>(Host().GetPluginObjectData(object));
  if (current == nullptr) return 0;
  uint8_t* saved = bytes + kDragUndoHeaderSize;
  uint8_t* spare = saved + size;
  const bool running = EditedObject() == object;
  if (running) DrawHandles(object);
  Services().document->UpdateObject(object, 1);
  std::memcpy(spare, current, size);
  const FixedRect frame = FrameOf(object);
  int32_t status = Host().SetObjectData(object, saved, size);
  if (status == 0) status = Host().SetObjectFrame(object, &header.frame);
  if (status == 0) {
    std::memmove(saved, spare, size);
    header.frame = frame;
    std::memcpy(bytes, &header, sizeof header);
  }
  Host().RecalcObjectBounds(object, 0);
  Services().document->UpdateObject(object, 0);
  if (running) DrawHandles(object);
  return status;
}

int32_t NewDragUndo(ObjectRef object, UndoRecord** record) {
  UndoService& undo = *Services().undo;
  const uint32_t size = Host().GetPluginObjectDataSize(object);
  const auto* data = static_cast<const uint8_t*>(Host().GetPluginObjectData(object));
  if (data == nullptr) return -1;
  const int32_t status = undo.NewUndoRecord(record, Guarded<&DragUndoProc>, 2 * size + kDragUndoHeaderSize, 0);
  if (status != 0) return status;
  auto* bytes = static_cast<uint8_t*>(undo.GetUndoRecordData(*record));
  const DragUndoHeader header{object, FrameOf(object)};
  std::memcpy(bytes, &header, sizeof header);
  std::memcpy(bytes + kDragUndoHeaderSize, data, size);
  return 0;
}

// Follows the pointer from a press on `grabbed` until the button is let go.
int32_t FollowHandle(ObjectRef object, ShapeHandle grabbed, EasyShape shape) {
  const FixedRect frame = FrameOf(object);
  const int16_t savedMode = trackkit::SetDrawMode(kEditPenXor);
  trackkit::PenModeProc kept = trackkit::HookDrawProc();
  int32_t status = 0;
  bool drawn = false, first = true, down = true, boundsChanged = false;
  FixedRect newFrame = frame;
  FixedPoint last{};
  while (down && status == 0) {
    down = Host().IsMouseButtonDown() != 0;
    FixedPoint mouse{};
    Host().GetMousePosition(&mouse, 0);
    mouse = OwnPoint(object, mouse);
    if (!first && !MovedATrackingStep(mouse, last)) continue;
    first = false;
    last = mouse;
    if (drawn) DrawOutline(object, frame);
    ApplyHandleMove(shape, grabbed, mouse, frame, boundsChanged, newFrame);
    status = StoreShape(object, shape);
    drawn = status == 0;
    if (drawn) DrawOutline(object, frame);
  }
  if (drawn) DrawOutline(object, frame);
  trackkit::RestoreDrawProc(kept);
  trackkit::SetDrawMode(savedMode);
  if (status == 0 && boundsChanged) {
    ReframeShape(shape, frame, newFrame);
    status = StoreShape(object, shape);
    if (status == 0) status = Host().SetObjectFrame(object, &newFrame);
  }
  Host().RecalcObjectBounds(object, 0);
  return status;
}

bool DragHandleAt(const FixedPoint& point) {
  const ObjectRef object = EditedObject();
  const std::optional<EasyShape> shape = ShapeData(object);
  if (!shape) return false;
  const std::vector<ShapeHandle> handles = BuildHandleList(*shape, FrameOf(object));
  const ShapeHandle* grabbed = HandleNear(handles, OwnPoint(object, point), kHandleReach);
  if (grabbed == nullptr) return false;
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return true;
  UndoRecord* record = nullptr;
  status = NewDragUndo(object, &record);
  if (status == 0) {
    DrawHandles(object);
    Services().document->UpdateObject(object, 1);
    status = FollowHandle(object, *grabbed, *shape);
    Services().document->UpdateObject(object, 0);
    DrawHandles(object);
  }
  if (record != nullptr) status = undo.PostUndoRecord(record, status);
  if (status == 0) {
    const std::string text = ToolString().FromResource(kStrEditObject).Text();
    undo.SetUndoText(text.c_str(), text.c_str());
  }
  undo.EndUndoGroup(status);
  return true;
}

bool NearAHandle(const FixedPoint& point) {
  const ObjectRef object = EditedObject();
  return HandleNear(HandlesOf(object), OwnPoint(object, point), kHandleReach) != nullptr;
}

int32_t SetHandleCursor(const ToolMouseEvent& event) {
  Host().SetStandardCursor(NearAHandle(event.point) ? kCursorOnHandle : kCursorArrow);
  return 1;
}

void StartEdit(ObjectRef object);
void StopEdit();

// The start and the end of an edit are steps of their own (4 bytes: the
// object): Undo of the start ends the edit and Redo starts it again; the
// end the other way round.
int32_t EditStepProc(UndoRecord* record, int32_t code, bool begins) {
  if (code != kUndoCodeUndo && code != kUndoCodeRedo) return 0;
  ObjectRef object = -1;
  std::memcpy(&object, Services().undo->GetUndoRecordData(record), sizeof object);
  if ((code == kUndoCodeRedo) == begins) {
    if (EditedObject() != object && !HandlesOf(object).empty()) StartEdit(object);
  } else if (EditedObject() == object) {
    StopEdit();
  }
  return 0;
}
int32_t EditBeginUndoProc(UndoRecord* record, int32_t code, void*) { return EditStepProc(record, code, true); }
int32_t EditEndUndoProc(UndoRecord* record, int32_t code, void*) { return EditStepProc(record, code, false); }

// `change` starts or ends the edit of `object`, as one undo group with its
// step's record; 0 when done. Where no group can be opened (while a step is
// undone) the change is made all the same, without a step.
template <typename Change>
int32_t EditStep(ObjectRef object, UndoServiceProc proc, Change change) {
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return change();
  UndoRecord* record = nullptr;
  status = undo.NewUndoRecord(&record, proc, sizeof object, 0);
  if (status == 0) {
    std::memcpy(undo.GetUndoRecordData(record), &object, sizeof object);
    status = change();
    status = undo.PostUndoRecord(record, status);
  }
  if (status == 0) {
    const std::string text = ToolString().FromResource(kStrEditObject).Text();
    undo.SetUndoText(text.c_str(), text.c_str());
  }
  return undo.EndUndoGroup(status);
}

// The host ending the hooks ends the edit as a step Undo takes back.
int32_t EndEdit() {
  const ObjectRef object = EditedObject();
  if (object == -1) return 1;
  EditStep(object, Guarded<&EditEndUndoProc>, [] {
    StopEdit();
    return 0;
  });
  return 1;
}

// The press reaches the hooks twice: as the tool's event, which the hook keeps
// from the current tool when it lies on a handle, and as the hook's own, which
// drags.
const MessageTable kEditHookEvents =
    MessageTable{}
        .On<TM_TOOL_MOUSE_DOWN, ToolMouseEvent>(
            [](const ToolMouseEvent& event) { return NearAHandle(event.point) ? 1 : 0; })
        .On<TM_HOOK_MOUSE_DOWN>([](const ToolMouseEvent& event) { return DragHandleAt(event.point) ? 1 : 0; })
        .On<TM_TOOL_SET_CURSOR, ToolMouseEvent>(&SetHandleCursor)
        .On<TM_HOOK_SET_CURSOR>(&SetHandleCursor)
        .On<TM_HOOK_END>(&EndEdit)
        .On<TM_HOOK_FINISH>(&EndEdit)
        .On<TM_HOOK_REDRAW>([] {
          DrawOutline(EditedObject(), FrameOf(EditedObject()));
          DrawHandles(EditedObject());
          return 1;
        });

int32_t EasyShapeHookProc(uint32_t code, void* data) {
  // An object that went away (its making undone) ends the edit.
  if (!ShapeData(EditedObject())) {
    EndEasyShapeEdit();
    return 0;
  }
  return kEditHookEvents.Dispatch(code, data);
}

void StartEdit(ObjectRef object) {
  if (Host().InstallToolEventHook(Guarded<&EasyShapeHookProc>) == 0) return;
  Host().DeselectAllObjects();
  SetEditedObject(object);
  DrawHandles(object);
}

void StopEdit() {
  const ObjectRef object = EditedObject();
  Host().RemoveToolEventHook(Guarded<&EasyShapeHookProc>);
  SetEditedObject(-1);
  if (object == -1 || !ShapeData(object)) return;
  DrawHandles(object);
  Services().document->UpdateObject(object, 0);
  Host().SelectOnly(object);
}

}  // namespace

int32_t BeginEasyShapeEdit(ObjectRef object) {
  if (HandlesOf(object).empty()) return -1;
  // One edit at a time: a new one first finishes the running one.
  if (EditedObject() != -1) EndEasyShapeEdit();
  return EditStep(object, Guarded<&EditBeginUndoProc>, [object] {
    StartEdit(object);
    return EditedObject() == object ? 0 : -1;
  });
}

void EndEasyShapeEdit() { StopEdit(); }

}  // namespace lm::shapekit
