// The host's own selection tool: the tool events reach it whenever no palette
// tool is current. A press over a selected plug-in object's handle hands the
// drag to the object's owner; a press on an object selects it and a drag
// moves the selection (copies it with the copy key held), which the
// attachments of the objects hear; a press beside every object empties the
// selection. Plug-in objects whose owner keeps their selection to itself
// (TM_OBJECT_QUERY_FLAG) are left to it.
#include "document_corner_drag.h"
#include "document_events.h"
#include "document_reshape_steps.h"
#include "document_services.h"
#include "host/effects.h"
#include "host/flow_marker_press.h"
#include "host/members_moved.h"
#include "host/object_commands.h"
#include "host/tools.h"
#include "sdk/services/page_service.h"
#include "sdk/text_tool_messages.h"

namespace lm::host {
namespace {

HostProcs& Procs() { return CurrentHost().procs(); }

bool OwnerKeepsSelection(const DrawingObject& object) {
  if (object.kind() != kObjectPlugin) return false;
  ObjectQueryFlagRecord record{0};
  Docs().SendToOwner(object, TM_OBJECT_QUERY_FLAG, &record);
  return record.flag != 0;
}

// The click on a plug-in object's mark (ToolParams: the object itself, and
// the click's rectangle in window points); true when the owner took it.
bool OwnerTakesClick(const DrawingObject& object, const ToolMouseEvent& event) {
  if (object.kind() != kObjectPlugin) return false;
  const int16_t tool = CurrentHost().tools().Find(object.owner);
  if (tool < 0) return false;
  Rect16 click{int16_t(event.window.v - 2), int16_t(event.window.h - 2), int16_t(event.window.v + 2),
               int16_t(event.window.h + 2)};
  void* itself = reinterpret_cast<void*>(intptr_t(object.ref));
  return CurrentHost().tools().Send(tool, TM_OBJECT_CLICK_MARK, itself, reinterpret_cast<uintptr_t>(&click)) == 1;
}

// A handle of a selected plug-in object under the point: the owner drags it,
// and the object's attachments hear it begin, each step and its end.
bool DragOwnerHandle(const FixedPoint& point) {
  Document* document = Docs().current();
  if (document == nullptr) return false;
  const std::vector<ObjectRef> selected = document->selection;
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    const DrawingObject* object = Docs().FindObject(*it);
    if (object == nullptr || object->kind() != kObjectPlugin) continue;
    if (OfferCornerDrag(*object, point)) return true;
    ObjectPointRecord asked{object->ref, point};
    const int16_t handle = int16_t(Docs().SendToOwner(*object, TM_OBJECT_HANDLE_AT, &asked));
    if (handle == -1) continue;
    const ObjectRef ref = object->ref;
    AttachmentStep step(CurrentHost(), {ref});
    FixedRect bounds = object->header.bounds;
    AttachmentEvent event = EventAbout(ref);
    event.rect = &bounds;
    Docs().attachments().Send(TM_ATTACHMENT_RESHAPE_BEGIN, {ref}, event);
    ObjectHandleDragRecord drag{handle, ref};
    {
      ReshapeSteps steps(ref, bounds, point);
      Docs().SendToOwner(*object, TM_OBJECT_DRAG_HANDLE, &drag);
    }
    if (const DrawingObject* after = Docs().FindObject(ref)) {
      bounds = after->header.bounds;
      Docs().attachments().Send(TM_ATTACHMENT_RESHAPE_END, {ref}, event);
      ObjectRef edited = ref;
      Docs().Broadcast(TM_OBJECT_EDITED, &edited);
    }
    step.Succeeded();
    return true;
  }
  return false;
}

struct DragState {
  FixedPoint start;
  MoveEvents* events;
  bool moved = false;
};

int32_t FollowDrag(MouseState*, const FixedPoint* pointer, void* data) {
  auto& drag = *static_cast<DragState*>(data);
  if (!drag.moved) drag.events->Begin();
  drag.moved = true;
  drag.events->Step(pointer->h - drag.start.h, pointer->v - drag.start.v);
  return 1;
}

}  // namespace

// Copies of the selection above the originals, moved by (h, v) and selected.
int32_t DuplicateSelection(Fixed h, Fixed v) {
  Document* document = Docs().current();
  if (document == nullptr || document->selection.empty()) return kResultRefused;
  PageService& pages = *CurrentHost().services().page;
  const std::vector<ObjectRef> originals = document->selection;
  Undo& undo = CurrentHost().undo();
  undo.BeginGroup();
  std::vector<ObjectRef> copies;
  int32_t status = kResultOk;
  const std::vector<ObjectRef> made = Docs().DuplicateAll(originals);
  for (size_t i = 0; i < originals.size(); ++i) {
    ObjectPosition position{};
    if (!pages.FindObjectLayer(0, originals[i], &position)) continue;
    const ObjectRef copy = made[i];
    position.index += 1;
    if (copy == kNoObject || pages.InsertObjectAt(&position, copy) != kResultOk) {
      status = kResultRefused;
      break;
    }
    copies.push_back(copy);
  }
  for (ObjectRef copy : copies) {
    if (status == kResultOk && (h != 0 || v != 0)) status = TranslateObjects(copy, h, v);
  }
  // Copies of linked text frames still name their originals' chains: the
  // owner of the chains links the copies of a story among themselves, and a
  // copy whose neighbours were not copied stands alone.
  if (status == kResultOk && HoldsText(copies)) AskForChainCheck(TM_CHECK_TEXT_CHAINS);
  undo.EndGroup(status);
  if (status == kResultOk && !copies.empty()) {
    Docs().ClearSelection();
    for (ObjectRef copy : copies) Docs().Select(copy);
  }
  return status;
}

namespace {

int32_t MouseDown(const ToolMouseEvent& event) {
  if (ToolsTakeFlowMarkerPress(event)) return 1;
  const ObjectRef hit = Procs().ObjectAtWindowPoint(event.window);
  DrawingObject* under = Docs().FindObject(hit);
  if (under != nullptr && OwnerTakesClick(*under, event)) return 1;
  if (DragOwnerHandle(event.point)) return 1;
  const bool adding = (event.modifiers & kEventAddKey) != 0;
  if (under == nullptr) {
    if (!adding) Docs().ClearSelection();
    return 1;
  }
  DrawingObject& target = Docs().Outermost(*under);
  if (OwnerKeepsSelection(target)) return 0;
  if (adding && Docs().IsSelected(target.ref)) {
    Docs().Deselect(target.ref);
    return 1;
  }
  if (adding) {
    Docs().Select(target.ref);
  } else if (!Docs().IsSelected(target.ref)) {
    Docs().SelectOnly(target.ref);
  }
  MoveEvents events(kSelectionObject);
  DragState drag{event.point, &events};
  MouseState state{};
  Procs().GetMouseState(&state);
  Procs().TrackMouseDrag(&state, &FollowDrag, &drag);
  if (!drag.moved) return 1;
  FixedPoint end{};
  Procs().GetMousePosition(&end, 0);
  const Fixed h = end.h - event.point.h, v = end.v - event.point.v;
  if (Procs().IsCopyKeyDown()) {
    events.End(0, 0, [](Fixed, Fixed) { return kResultOk; });
    return DuplicateSelection(h, v) == kResultOk ? 1 : 0;
  }
  if (events.End(h, v, [](Fixed dh, Fixed dv) { return TranslateObjects(kSelectionObject, dh, dv); }) != kResultOk)
    return 0;
  TellMembersMoved(CurrentHost(), kMembersDragged);
  return 1;
}

void SetCursor(const ToolMouseEvent& event) {
  const DrawingObject* under = Docs().FindObject(Procs().ObjectAtWindowPoint(event.window));
  if (under != nullptr && under->kind() == kObjectPlugin) {
    ObjectPointRecord record{under->ref, event.point};
    if (Docs().SendToOwner(*under, TM_OBJECT_SET_CURSOR, &record) == 1) return;
  }
  Procs().SetStandardCursor(0);
}

// A double click on a plug-in object asks its owner to edit it in place, on
// an effect object the owner of its effect; taken when the owner answers 1
// (a refusal or no owner is not).
int32_t EditObjectAt(const ToolMouseEvent& event) {
  const DrawingObject* under = Docs().FindObject(Procs().ObjectAtWindowPoint(event.window));
  if (under == nullptr) return 0;
  const DrawingObject& target = Docs().Outermost(*const_cast<DrawingObject*>(under));
  if (IsEffectDrawn(target)) return SendEditToEffectOwner(CurrentHost(), target) == 1 ? 1 : 0;
  if (under->kind() != kObjectPlugin || target.kind() != kObjectPlugin) return 0;
  EditObjectRecord record{};
  record.object = target.ref;
  return Docs().SendToOwner(target, TM_EDIT_OBJECT, &record) == 1 ? 1 : 0;
}

int32_t ArrowToolEvent(PaletteTool*, uint32_t code, void* data) {
  if (data == nullptr || Docs().current() == nullptr) return 0;
  const auto& event = *static_cast<const ToolMouseEvent*>(data);
  switch (code) {
    case TM_TOOL_MOUSE_DOWN: return MouseDown(event);
    case TM_TOOL_SET_CURSOR: SetCursor(event); return 1;
    case TM_TOOL_DOUBLE_CLICK: return EditObjectAt(event);
    default: return 0;
  }
}

}  // namespace

PaletteToolProc ArrowToolProc() { return &ArrowToolEvent; }

// Each linked text frame of the current layer is offered to each tool
// until one takes the press.
bool ToolsTakeFlowMarkerPress(const ToolMouseEvent& event) {
  const Layer* layer = Docs().FindLayer(CurrentHost().services().page->GetCurrentLayer());
  if (layer == nullptr) return false;
  const std::vector<ObjectRef> objects = layer->objects;
  for (ObjectRef ref : objects) {
    const DrawingObject* object = Docs().FindObject(ref);
    if (object == nullptr || object->kind() != kObjectText || (object->extras().text.data.flags & kTextLinked) == 0)
      continue;
    ToolMouseEvent press = event;
    void* itself = reinterpret_cast<void*>(intptr_t(ref));
    Tools& tools = CurrentHost().tools();
    for (size_t tool = 0; tool < tools.all().size(); ++tool) {
      if (tools.Send(int16_t(tool), TM_FLOW_MARKER_HIT, itself, reinterpret_cast<uintptr_t>(&press)) != 0) return true;
    }
  }
  return false;
}

}  // namespace lm::host
