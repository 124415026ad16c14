#include "edit_mode.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "apply_extrusion.h"
#include "edit_box_record.h"
#include "edit_drag.h"
#include "eligibility.h"
#include "extrude_actions.h"
#include "extrude_ids.h"
#include "extrude_palette.h"
#include "extrude_undo.h"
#include "module_state.h"
#include "sdk/draw_port.h"
#include "sdk/messages.h"
#include "sdk/procs/documents_types.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "view_pointer.h"

namespace lm::extrude {
namespace {

std::optional<EditModeState> gEdit;

// The tools that leave edit mode running when chosen.
constexpr uint32_t kKeptTools[] = {FourCC("DROP"), FourCC("MAGN"), FourCC("HAND"), FourCC("ARRW")};
constexpr uint32_t kEditNotices[] = {kNoticeEndEditMode, TM_NOTIFY_DOCUMENT_CLOSING, TM_NOTIFY_RECORDING_STOPPING};

// The view's drawing bracket around a change the view shows at once.
class ViewDrawing {
 public:
  ViewDrawing() : procs_(ModuleHostGlobals->hostContext->viewProcs) {
    if (procs_ != nullptr && procs_->BeginViewDrawing != nullptr) procs_->BeginViewDrawing();
  }
  ~ViewDrawing() {
    if (procs_ != nullptr && procs_->EndViewDrawing != nullptr) procs_->EndViewDrawing();
  }
  ViewDrawing(const ViewDrawing&) = delete;
  ViewDrawing& operator=(const ViewDrawing&) = delete;

 private:
  ViewProcs* procs_;
};

void SetBusy(ObjectRef object, bool on) { Host().SetObjectFlags(object, kObjectBusy, on ? 1 : 0); }

void ToggleHandles(EditModeState& state) {
  FixedRect frame{};
  Host().GetObjectBounds(state.object, &frame);
  DrawRecordHandles(RecordOf(state.object), frame);
}

void ShowHandles(EditModeState& state) {
  if (state.handlesShown || EditDatabaseOf(RecordOf(state.object)) == nullptr) return;
  ToggleHandles(state);
  state.handlesShown = true;
}

void HideHandles(EditModeState& state) {
  if (!state.handlesShown) return;
  ToggleHandles(state);
  state.handlesShown = false;
}

// A record whose orientation cannot turn a box: not finite, or flat.
bool HasSoundOrientation(ObjectRef object) {
  const Record record = RecordOf(object);
  if (!record) return false;
  const Matrix4& m = record.Header().view.orientation;
  for (const auto& row : m.m) {
    for (double v : row) {
      if (!std::isfinite(v)) return false;
    }
  }
  const double det = m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[1][2] * m.m[2][1]) -
                     m.m[0][1] * (m.m[1][0] * m.m[2][2] - m.m[1][2] * m.m[2][0]) +
                     m.m[0][2] * (m.m[1][0] * m.m[2][1] - m.m[1][1] * m.m[2][0]);
  return std::isfinite(det) && std::fabs(det) > 1e-12;
}

int32_t NoticeProc(ProcRecord*, int32_t, uint32_t code, void*) {
  if (!gEdit) return 0;
  // A closing document takes its undo history along: no step is left.
  if (code == TM_NOTIFY_DOCUMENT_CLOSING) {
    LeaveExtrudeEdit(false);
  } else if (code == kNoticeEndEditMode) {
    ExitExtrudeEdit();
  } else if (code == TM_NOTIFY_RECORDING_STOPPING) {
    // What the mode gathered goes into the recording that is ending; the
    // mode's end has nothing left to record.
    FlushPendingExtrudeActions();
    ClearPendingExtrudeActions();
  }
  return 0;
}

Listener* NewEditListener() { return NewNoticeListener(Guarded<&NoticeProc>, kEditNotices); }

void DisposeEditListener(Listener* listener) { DisposeNoticeListener(listener, kEditNotices); }

// Widens the box bounds on the side nearer the centre of rotation until the
// centre lies in their middle, plus a point; the record's centre follows.
void MakeFrameSymmetric(ObjectRef object, const FixedRect& box) {
  const Record record = RecordOf(object);
  if (!record) return;
  ExtrusionHeader h = record.Header();
  const double cx = h.view.centre.x, cy = h.view.centre.y;
  double left = FixedToDouble(box.left), top = FixedToDouble(box.top);
  double right = FixedToDouble(box.right), bottom = FixedToDouble(box.bottom);
  SymmetricSpan(cx, left, right);
  SymmetricSpan(cy, top, bottom);
  h.view.centre = {(left + right) / 2, (top + bottom) / 2};
  record.Store(h);
  const FixedRect frame{DoubleToFixed(top), DoubleToFixed(left), DoubleToFixed(bottom), DoubleToFixed(right)};
  Module().settingOwnFrame = true;
  Host().SetObjectFrame(object, &frame);
  Module().settingOwnFrame = false;
}

int32_t Press(const ToolMouseEvent& event) {
  UndoGroup group;
  if (!group.open()) return 1;
  SetUndoTexts(kStrUndoEdit, kStrRedoEdit);
  EditModeState& state = *gEdit;
  const ObjectRef object = state.object;
  {
    ViewDrawing view;
    if (IsExtrudedObject(object)) {
      int32_t face = kNoHandle, handle = kNoHandle;
      HitRecordHandle(RecordOf(object), ViewToWindow(event.point), state.frame, &face, &handle);
      HideHandles(state);
      bool changed = false;
      if (IsRecordInEdit(object)) {
        double matrix[16], sizes[3];
        GetObjectOrientation(object, matrix, sizes);
        PostOrientationUndo(object, matrix, sizes);
        SetBusy(object, true);
        changed = TrackRecordDrag(object, face, handle, &state.frame, &state.liveDrag);
      }
      SetBusy(object, false);
      if (!changed) {
        ShowHandles(state);
      } else {
        Host().InvalidateObject(object, 0);
        state.changed = true;
        ShowObjectInPalette(object);
        Host().RecalcObjectBounds(object, 0);
        Host().InvalidateObject(object, 1);
      }
    }
  }
  Host().RecalcObjectBounds(object, 0);
  group.undo.EndUndoGroup(0);
  return 1;
}

// A face handle under the pointer stretches, anywhere else turns.
int32_t SetPointer(const ToolMouseEvent& event) {
  EditModeState& state = *gEdit;
  ViewDrawing view;
  int32_t face = kNoFace, handle = kNoHandle;
  if (IsExtrudedObject(state.object))
    HitRecordHandle(RecordOf(state.object), ViewToWindow(event.point), state.frame, &face, &handle);
  const bool onHandle = handle == kFaceHandle;
  ShowPointer(ModuleInstance, onHandle ? kCursorFaceHandle : kCursorTurn, onHandle ? kHelpFaceHandle : kHelpTurn);
  return 1;
}

int32_t Redraw() {
  EditModeState& state = *gEdit;
  ViewDrawing view;
  if (!IsExtrudedObject(state.object) || !IsRecordInEdit(state.object)) return 1;
  // The host drew the area again: the marks it showed are gone.
  state.handlesShown = false;
  if (state.liveDrag == 0) {
    DrawEditBox(RecordOf(state.object));
    ShowHandles(state);
  }
  return 1;
}

// A colour tool recolours the object while it is edited.
int32_t SetInk(const HookInkRecord& ink) {
  const ObjectRef object = gEdit->object;
  const int32_t result = ink.target == 0 ? Host().SetObjectFillInkData(object, ink.type, ink.data, ink.size, ink.name)
                                         : Host().SetObjectPenInkData(object, ink.type, ink.data, ink.size, ink.name);
  Host().InvalidateObject(object, 1);
  Host().RedrawNow();
  return result;
}

int32_t Key(const ToolKeyRecord& key) {
  if (key.key == 27) return ExitExtrudeEdit();
  return IsSwallowedKeyCommand(key.command) ? 1 : 0;
}

int32_t ToolChanged(const ToolChangedRecord& record) {
  for (uint32_t kept : kKeptTools) {
    if (record.code == kept) return 1;
  }
  return ExitExtrudeEdit();
}

// The finish hands the edited object back through an optional word.
int32_t Finish(int32_t* object) {
  if (object != nullptr) *object = gEdit->object;
  return ExitExtrudeEdit();
}

// The tool's own press would drag the selection: the press is the hooks' to
// take when it comes as theirs.
const MessageTable kEditHookEvents = MessageTable{}
                                         .On<TM_TOOL_MOUSE_DOWN>([] { return 1; })
                                         .On<TM_HOOK_MOUSE_DOWN>(&Press)
                                         .On<TM_HOOK_SET_CURSOR>(&SetPointer)
                                         .On<TM_HOOK_END>([] { return ExitExtrudeEdit(); })
                                         .On<TM_HOOK_KEY_DOWN>(&Key)
                                         .On<TM_HOOK_FINISH, int32_t>(&Finish)
                                         .On<TM_HOOK_REDRAW>(&Redraw)
                                         .On<TM_HOOK_SET_INK>(&SetInk)
                                         .On<TM_HOOK_SELECT_ALL>([] {
                                           ExitExtrudeEdit();
                                           return 0;
                                         })
                                         .On<TM_HOOK_TOOL_CHANGED>(&ToolChanged);

}  // namespace

EditModeState* CurrentEditMode() { return gEdit ? &*gEdit : nullptr; }

SharedSlot ExtrudeSlot(int32_t number) { return Host().FindSharedSlot(kExtrudeOwner, number); }

Listener* NewNoticeListener(HostProc handler, std::span<const uint32_t> notices) {
  Listener* listener = Host().NewListenerWithHandler(handler, 0);
  if (listener == nullptr) return nullptr;
  bool listening = true;
  for (uint32_t notice : notices) listening = Host().ListenForMessage(notice, listener) != 0 && listening;
  if (!listening) {
    DisposeNoticeListener(listener, notices);
    return nullptr;
  }
  return listener;
}

void DisposeNoticeListener(Listener* listener, std::span<const uint32_t> notices) {
  if (listener == nullptr) return;
  for (uint32_t notice : notices) Host().StopListeningForMessage(notice, listener);
  Host().DisposeProcRecord(listener);
}

bool IsSwallowedKeyCommand(uint16_t command) {
  for (uint16_t swallowed : {0x900, 0x902, 0x903, 0x904, 0x905, 0x906, 0x943}) {
    if (command == swallowed) return true;
  }
  return false;
}

void SymmetricSpan(double centre, double& low, double& high) {
  if (high > low && (centre - low) / (high - low) > 0.5) {
    high = low + 2 * (centre - low) + 1.0;
  } else {
    low = high - (2 * (high - centre) + 1.0);
  }
}

uint8_t EnterExtrudeEdit(ObjectRef object) {
  if (!IsExtrudedObject(object) || IsRecordInEdit(object)) return 0;
  if (!HasSoundOrientation(object)) {
    Host().ShowAlert(ToolString().FromResource(kStrDamagedObject), ToolString().FromResource(kHostStrOk),
                     ToolString(""), ToolString(""));
    return 0;
  }
  // Another object's edit mode ends first.
  if (gEdit) ExitExtrudeEdit();
  if (gEdit) return 1;
  Host().BeginObjectChanges();
  ViewDrawing view;
  Listener* listener = NewEditListener();
  if (listener == nullptr) {
    Host().EndObjectChanges();
    return 1;
  }
  if (Host().InstallToolEventHook(Guarded<&EditHookProc>) == 0) {
    DisposeEditListener(listener);
    Host().EndObjectChanges();
    return 1;
  }
  ClearPendingExtrudeActions();
  gEdit.emplace();
  EditModeState& state = *gEdit;
  state.object = object;
  state.listener = listener;
  Host().GetObjectBounds(object, &state.frame);
  Host().SetSharedSlotValue(ExtrudeSlot(0), &state);
  ShowObjectInPalette(object);
  if (BeginRecordEdit(object)) {
    DrawEditBox(RecordOf(object));
    ShowHandles(state);
  }
  Host().EndObjectChanges();
  return 1;
}

uint8_t LeaveExtrudeEdit(bool recomputeFrame) {
  if (!gEdit) return 1;
  EditModeState& state = *gEdit;
  const ObjectRef object = state.object;
  const bool inEdit = IsExtrudedObject(object) && IsRecordInEdit(object);
  FixedRect box{};
  {
    ViewDrawing view;
    if (inEdit) {
      const Record record = RecordOf(object);
      GetEditDatabaseBoundsOf(record, &box);
      DrawEditBox(record);
      HideHandles(state);
    }
    Host().RemoveToolEventHook(Guarded<&EditHookProc>);
    DisposeEditListener(state.listener);
    state.listener = nullptr;
    if (inEdit) EndRecordEdit(object);
    FlushPendingExtrudeActions();
    Host().SetSharedSlotValue(ExtrudeSlot(0), nullptr);
    ShowObjectInPalette(kNoObject);
    if (inEdit && (state.changed || recomputeFrame) && box.right > box.left) MakeFrameSymmetric(object, box);
  }
  gEdit.reset();
  if (IsExtrudedObject(object)) {
    Host().RecalcObjectBounds(object, 0);
    Host().InvalidateObject(object, 1);
    Host().AddToSelection(object);
  }
  // The object may have stayed selected all along: the palette follows the
  // selection again.
  SyncPaletteToSelection(false);
  return 1;
}

void LeaveEditModeOf(ObjectRef object) {
  if (gEdit && gEdit->object == object) LeaveExtrudeEdit(true);
}

uint8_t ExitExtrudeEdit() {
  if (!gEdit) return 1;
  UndoGroup group;
  if (!group.open()) return 1;
  SetUndoTexts(kStrUndoExit, kStrRedoExit);
  const ObjectRef object = gEdit->object;
  const uint8_t result = LeaveExtrudeEdit(false);
  PostExitEditUndo(object);
  group.undo.EndUndoGroup(0);
  return result;
}

bool SameOrientation(ObjectRef object, const Matrix4& m) {
  Matrix4 now;
  GetExtrusionOrientation(object, &now);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      if (std::fabs(now.m[r][c] - m.m[r][c]) > 1e-9) return false;
    }
  }
  return true;
}

void EndReplayedEdit(ObjectRef object) {
  if (gEdit && gEdit->object == object) ExitExtrudeEdit();
}

int32_t EditHookProc(uint32_t code, void* data) {
  if (!gEdit) return 0;
  return kEditHookEvents.Dispatch(code, data);
}

int16_t EditExtrude(ObjectRef object, const Matrix4& matrix, bool combine) {
  if (!IsExtrudedObject(object) || Host().LockObject(object) == nullptr) return 0;
  UndoGroup group;
  if (!group.open()) {
    Host().UnlockObject(object);
    return int16_t(group.status);
  }
  SetUndoTexts(kStrUndoEdit, kStrRedoEdit);
  if (!IsRecordInEdit(object) && EnterExtrudeEdit(object) == 0) {
    Host().UnlockObject(object);
    group.undo.EndUndoGroup(0);
    return 0;
  }
  double before[16], sizes[3];
  GetObjectOrientation(object, before, sizes);
  PostOrientationUndo(object, before, sizes);
  if (const Record record = RecordOf(object)) {
    ExtrusionHeader h = record.Header();
    if (combine) {
      MatrixPostMultiply(h.view.orientation, matrix);
    } else {
      h.view.orientation = matrix;
    }
    Matrix4 scale;
    MakeScale(h.view.size, scale);
    MatrixMultiply(scale, h.view.orientation, h.view.modelMatrix);
    record.Store(h);
    ShowRotationAngles(h.view.orientation);
  }
  Host().InvalidateObject(object, 0);
  SetBusy(object, false);
  if (gEdit) gEdit->changed = true;
  ShowObjectInPalette(object);
  FitFrameToRecord(object);
  Host().UnlockObject(object);
  Host().RecalcObjectBounds(object, 0);
  Host().InvalidateObject(object, 1);
  group.undo.EndUndoGroup(0);
  return 0;
}

}  // namespace lm::extrude
