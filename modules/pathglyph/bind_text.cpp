#include "bind_text.h"

#include <utility>

#include "curve_text_make.h"
#include "curve_text_record.h"
#include "curve_text_undo.h"
#include "edit_undo.h"
#include "hook_codes.h"
#include "sdk/path_records.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "sdk/services/transform_service.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "shell/scope_exit.h"
#include "tool_state.h"

namespace lm::pathglyph {
namespace {

bool gHookInstalled = false;

constexpr int32_t kStrUndoRebind = 13661, kStrRedoRebind = 13662;

// {text, path, duplicate switch (word 26), toggle}: a binding that waits for
// its click. Undo gives the wait up; redo waits again.
struct RebindData {
  ObjectRef text;
  ObjectRef path;
  int16_t duplicatePath;
  int16_t unused;
  int32_t toggle;
};
static_assert(sizeof(RebindData) == 16);

void RemovePickHook() {
  if (!gHookInstalled) return;
  Host().RemoveToolEventHook(Guarded<&PickHook>);
  gHookInstalled = false;
}

// A path with a transformation of its own is replaced by a plain polygon
// through the transformed points; the path in use, or -1 when it cannot be.
ObjectRef UntransformedPath(ObjectRef path) {
  TransformService* transforms = Services().transform;
  if (transforms == nullptr || transforms->HasObjectTransform(path) == 0) return path;
  if (!IsUsablePath(path)) return -1;
  MemBlock points = Host().FlattenObjectToPoints(path, 1, 8.0);
  if (points == nullptr) return -1;
  ScopeExit freePoints([points] { Host().FreeMemBlock(points); });
  Host().BeginObjectChanges();
  ScopeExit endChanges([] { Host().EndObjectChanges(); });
  Host().BeginUndoStep();
  ScopeExit endStep([] { Host().EndUndoStep(); });
  const ObjectRef copy = Host().DuplicateObject(path);
  if (copy == -1) return -1;
  Host().SetObjectKind(copy, kObjectPolygon);
  transforms->SetObjectTransform(copy, nullptr);
  if (Host().SetObjectPoints(copy, PointBlockPoints(points), PointBlockCount(points)) != 0) {
    Host().DisposeObject(copy);
    return -1;
  }
  Host().RecalcObjectBounds(copy, 0);
  ObjectPosition position{};
  Services().page->GetObjectPosition(path, &position);
  Host().SaveUndoStateForObject(kUndoStateObjectRemoved, path);
  Host().DisposeObject(path);
  Services().page->PlaceObjectAt(&position, copy);
  Host().SaveUndoStateForObject(kUndoStateObjectMade, copy);
  return copy;
}

// The click on the path (null for a cancelled pick: the path's first point).
void CompleteBinding(const ToolMouseEvent* click) {
  RemovePickHook();
  CurveTextToolState* state = ToolState();
  CurveTextRecord* record = WorkingRecord();
  if (state == nullptr || record == nullptr || state->path == -1) return;
  // A text removed while the binding waited (its step undone or redone
  // meanwhile) leaves nothing to bind: its copy would be a second one.
  if (state->text == -1 || Host().GetObjectKind(state->text) != kObjectText) {
    FreeWorkingRecord();
    state->text = -1;
    return;
  }
  Host().BeginUndoStep();
  ScopeExit endStep([] { Host().EndUndoStep(); });
  ObjectRef path = state->path;
  MemBlock points = BindingPathPoints(state, &path);
  if (points == nullptr) return;
  const FixedPoint* p = PointBlockPoints(points);
  const int32_t n = PointBlockCount(points);
  FixedPoint target = p[0];
  if (click != nullptr && Host().IsObjectAtWindowPoint(click->window, path) != 0) target = click->point;
  Fixed along = 0, length = 0;
  Host().FindPathSegmentAt(p, n, &target, nullptr, &along, &length);
  Host().FreeMemBlock(points);
  record->offsetAlongPath = record->reverseDirection != 0 ? length - along : along;
  const Fixed width = PathStrokeWidth(path);
  record->pathOffset = width > kFixedOne ? -width / 2 : 0;
  record->removePoint = 0;
  record->insertedPointIndex = 0;
  state->pointIndex = 0;
  Host().BeginObjectChanges();
  ScopeExit endChanges([] { Host().EndObjectChanges(); });
  if (MakeCurveTextObject(path) == -1) FreeWorkingRecord();
  state->text = -1;
}

// Starts the wait for the click on the path: the text's record becomes the
// working copy and the pick hook listens. False when either fails.
bool ArmBinding(ObjectRef text, ObjectRef path) {
  CurveTextToolState* state = ToolState();
  if (state == nullptr) return false;
  state->text = text;
  state->path = path;
  state->edited = -1;
  InteractiveSwitch(*state) = 1;
  FinishBinding(false);
  if (WorkingRecord() == nullptr) return false;
  if (Host().InstallToolEventHook(Guarded<&PickHook>) == 0) {
    FreeWorkingRecord();
    state->text = -1;
    return false;
  }
  gHookInstalled = true;
  return true;
}

uint8_t RebindUndoProc(UndoRecord* record, void*, uint32_t code, void*) {
  if (!IsUndoOrRedo(code)) return code >= TM_UNDO_FREED_UNDONE && code <= TM_UNDO_CENSUS ? 1 : 0;
  ChangeUndoData<RebindData>(record, [](RebindData& data) {
    if (data.toggle != 0) {
      // The wait, if it still runs, ends as the host's finish of the hooks
      // would end it; a binding already made is its own step's to undo.
      CancelPendingBinding();
      data.toggle = 0;
      return;
    }
    data.toggle = 1;
    CurveTextToolState* state = ToolState();
    if (state == nullptr || Host().GetObjectKind(data.text) != kObjectText || !IsUsablePath(data.path)) return;
    CancelPendingBinding();
    state->duplicatePath = data.duplicatePath;
    ArmBinding(data.text, data.path);
  });
  return 1;
}

}  // namespace

bool SelectedTextAndPath(ObjectRef* text, ObjectRef* path) {
  if (Host().HasActiveDocument() == 0 || Host().CountSelectedObjects() != 2) return false;
  const ObjectRef a = Host().GetMemberObject(kSelectionObject, 0);
  const ObjectRef b = Host().GetMemberObject(kSelectionObject, 1);
  for (auto [t, p] : {std::pair{a, b}, std::pair{b, a}}) {
    if (Host().GetObjectKind(t) == kObjectText && IsUsablePath(p)) {
      *text = t;
      *path = p;
      return true;
    }
  }
  return false;
}

void EnableBindText(const MenuCommandRecord& record) {
  ObjectRef text = -1, path = -1;
  if (SelectedTextAndPath(&text, &path)) {
    Host().SetMenuItemEnabled(record.item, 1);
  } else {
    Host().DisableMenuItem(record.item);
  }
}

void RunBindText() {
  CurveTextToolState* state = ToolState();
  ObjectRef text = -1, path = -1;
  if (state == nullptr || !SelectedTextAndPath(&text, &path)) return;
  if ((Host().GetObjectFlags(text) & kObjectLocked) != 0) {
    Host().ShowErrorAlert(0, "bind text", "the object is locked");
    return;
  }
  CancelPendingBinding();
  if (CurveTextOfPath(path) != -1) {
    state->duplicatePath = 1;
  } else {
    path = UntransformedPath(path);
    if (path == -1) return;
    state->duplicatePath = 0;
  }
  if (!ArmBinding(text, path)) return;
  if (ModuleHostGlobals->undoRecordingOff != 0) return;
  const RebindData data{text, path, int16_t(state->duplicatePath), 0, 1};
  UndoGroup group(kStrUndoRebind, kStrRedoRebind);
  PostCurveTextUndo(Guarded<&RebindUndoProc>, &data, sizeof data, nullptr);
}

void BindTextToPath(BindTextToPathRequest& request) {
  CurveTextToolState* state = ToolState();
  if (state == nullptr || Host().GetObjectKind(request.text) != kObjectText) return;
  const ObjectRef path = UntransformedPath(request.path);
  if (path == -1) return;
  request.path = path;
  state->text = request.text;
  state->path = path;
  state->edited = -1;
  state->duplicatePath = 0;
  InteractiveSwitch(*state) = 0;
  request.result = FinishBinding(true);
  state->text = -1;
}

namespace {

int32_t CancelBindingAnswering(int32_t answer) {
  CancelPendingBinding();
  return answer;
}

const MessageTable kPickHookEvents =
    MessageTable{}
        .On<TM_HOOK_MOUSE_DOWN>([](const ToolMouseEvent& click) {
          CompleteBinding(&click);
          return 1;
        })
        .On<TM_HOOK_SET_CURSOR>([](const ToolMouseEvent& event) {
          const CurveTextToolState* state = ToolState();
          const bool onPath = state != nullptr && Host().IsObjectAtWindowPoint(event.window, state->path) != 0;
          Host().SetStandardCursor(onPath ? kCursorCross : kCursorNo);
          return 1;
        })
        .On<TM_HOOK_KEY_DOWN>([](const ToolKeyRecord& key) {
          if (key.key != kKeyEscapeCode && key.key != kKeyCancelCode) return 0;
          CompleteBinding(nullptr);
          return 1;
        })
        .On<TM_HOOK_FINISH>([] { return CancelBindingAnswering(1); })
        .On<kHookEditEnded>([] { return CancelBindingAnswering(1); })
        .On<kHookAbandon>([] { return CancelBindingAnswering(0); });

}  // namespace

int32_t PickHook(uint32_t code, void* data) { return kPickHookEvents.Dispatch(code, data); }

void CancelPendingBinding() {
  if (!gHookInstalled) return;
  RemovePickHook();
  FreeWorkingRecord();
  if (CurveTextToolState* state = ToolState()) state->text = -1;
}

}  // namespace lm::pathglyph
