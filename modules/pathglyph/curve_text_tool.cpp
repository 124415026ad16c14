#include "curve_text_tool.h"

#include <algorithm>
#include <cstring>

#include "chain_selection.h"
#include "curve_text_make.h"
#include "edit_hook.h"
#include "edit_session.h"
#include "edit_undo.h"
#include "hook_codes.h"
#include "link_hook.h"
#include "overflow_mark.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "tool_state.h"

namespace lm::pathglyph {
namespace {

constexpr int32_t kStrToolTip = 18001;
constexpr int32_t kStrToolName = 19016;
constexpr int32_t kStrUndoPress = 13651, kStrRedoPress = 13652;
constexpr int32_t kStrUndoWord = 13671, kStrRedoWord = 13672;

// What a press can edit: a curve text, or a path (bound or not).
bool Takes(ObjectRef object) { return object != -1 && (IsCurveTextObject(object) || IsUsablePath(object)); }

ObjectRef ObjectUnder(const ToolMouseEvent& event) { return Host().ObjectAtWindowPoint(event.window); }

// The selection follows the pointer until the button comes up; equal ends
// leave a caret.
void TrackSelection(FixedPoint from) {
  CurveTextEditSession* session = EditSession();
  if (session == nullptr) return;
  session->chainSelecting = 0;
  HideChainHighlight();
  FixedPoint last = from;
  while (Host().IsMouseButtonDown() != 0) {
    FixedPoint now{};
    Host().GetMousePosition(&now, 0);
    if (now == last) continue;
    last = now;
    if (DragAcrossChain(now)) continue;
    ExtendSelection(CaretIndexAt(now));
  }
  if (session->chainSelecting != 0) return;
  if (session->selEnd == session->anchor) session->selEnd = -1;
  if (session->selEnd == -1) PlaceCaret(session->anchor, false);
}

bool InMark(ObjectRef object, FixedPoint point) {
  if (!IsCurveTextObject(object)) return false;
  const bool edited = object == EditedObject() && WorkingRecord() != nullptr;
  const CurveTextRecord* record =
      edited ? WorkingRecord() : static_cast<const CurveTextRecord*>(Host().GetObjectRecord(object));
  FixedRect mark{};
  return OverflowMarkBounds(record, &mark, edited, object) && point.v >= mark.top && point.v < mark.bottom &&
         point.h >= mark.left && point.h < mark.right;
}

// A press on the overflow mark ends the edit and waits for the click that
// picks where the chain goes on.
bool ClickOverflowMark(ObjectRef object, const ToolMouseEvent& event) {
  if (!InMark(object, event.point)) return false;
  if (EditSession() != nullptr) EndEditWithUndo(nullptr, nullptr);
  StartLinkHook(object, &event);
  return true;
}

int32_t MouseDown(const ToolMouseEvent& event) {
  const ObjectRef hit = ObjectUnder(event);
  const ObjectRef hitText = hit != -1 && !IsCurveTextObject(hit) ? CurveTextOfPath(hit) : hit;
  if (hitText != -1 && InMark(hitText, event.point)) {
    if (EditableObject(hitText)) ClickOverflowMark(hitText, event);
    return 1;
  }
  UndoGroup group(kStrUndoPress, kStrRedoPress);
  if (EditSession() != nullptr) {
    const ObjectRef edited = EditedObject();
    const bool same = hit == edited || (hit != -1 && hit == PathOfCurveText(edited));
    if (same) {
      CurveTextEditSession* session = EditSession();
      ToggleSelectionHighlight(false);
      if ((event.modifiers & kEventCopyKey) == 0) {
        PlaceCaret(CaretIndexAt(event.point), false);
        session->selEnd = -1;
      }
      TrackSelection(event.point);
      Host().BroadcastMessage(TM_NOTIFY_ATTRIBUTES_CHANGED, nullptr);
      return 1;
    }
    EndEditWithUndo(nullptr, nullptr);
  }
  if (!Takes(hit)) {
    Host().SetStandardCursor(kCursorArrow);
    return 1;
  }
  if (!EditableObject(hit)) return 1;
  ObjectRef target = IsCurveTextObject(hit) ? hit : CurveTextOfPath(hit);
  PostEditSessionUndo(target != -1 ? target : hit, event.point);
  if (!StartEditing(hit, event.point.v, event.point.h)) return 1;
  TrackSelection(event.point);
  return 1;
}

int32_t DoubleClick(const ToolMouseEvent& event) {
  if (EditSession() != nullptr) {
    if (!SelectWordAt(event.point, false)) EndEditWithUndo(nullptr, nullptr);
    return 1;
  }
  const ObjectRef hit = ObjectUnder(event);
  const ObjectRef text = hit == -1 ? -1 : IsCurveTextObject(hit) ? hit : CurveTextOfPath(hit);
  if (text == -1 || !EditableObject(text)) return 0;
  UndoGroup group(kStrUndoWord, kStrRedoWord);
  PostEditSessionUndo(text, event.point);
  if (!StartEditing(text, event.point.v, event.point.h)) return 0;
  return SelectWordAt(event.point, false) ? 1 : 0;
}

using ToolEvents = ContextMessageTable<PaletteTool*>;
const ToolEvents kToolEvents =
    ToolEvents{}
        .On<TM_TOOL_MOUSE_DOWN, ToolMouseEvent>(
            [](PaletteTool*, const ToolMouseEvent& event) { return MouseDown(event); })
        .On<TM_TOOL_DOUBLE_CLICK, ToolMouseEvent>(
            [](PaletteTool*, const ToolMouseEvent& event) { return DoubleClick(event); })
        .On<TM_TOOL_SET_CURSOR, ToolMouseEvent>([](PaletteTool*, const ToolMouseEvent& event) {
          const ObjectRef under = ObjectUnder(event);
          const ObjectRef text = under != -1 && !IsCurveTextObject(under) ? CurveTextOfPath(under) : under;
          const bool onText = Takes(under) || EditSession() != nullptr;
          Host().SetStandardCursor(onText && !InMark(text, event.point) ? kCursorText : kCursorArrow);
          return 1;
        })
        .On<TM_TOOL_DESELECT>([](PaletteTool*) {
          if (EditSession() != nullptr) EndEditWithUndo(nullptr, nullptr);
          return 1;
        })
        .On<TM_TOOL_SHOW_TIP>([](PaletteTool*) {
          Host().SetStatusText(ToolString().FromResource(kStrToolTip).Text(), 3, 1);
          return 1;
        })
        .On<TM_TOOL_STATUS>([](PaletteTool*) {
          Host().SetStatusText(ToolString().FromResource(kStrToolTip).Text(), 1, 1);
          Host().SetStatusText("", 2, 1);
          return 1;
        })
        .On<TM_TOOL_GET_NAME>([](PaletteTool*, ToolNameRecord& record) {
          const char* name = ToolString().FromResource(kStrToolName).Text();
          if (record.buffer != nullptr && int32_t(std::strlen(name)) < record.size) {
            std::strcpy(record.buffer, name);
            record.given = 1;
          }
          return 1;
        });

}  // namespace

int32_t CurveTextToolProc(PaletteTool* tool, uint32_t code, void* data) {
  return kToolEvents.Dispatch(code, data, 0, tool);
}

bool EditableObject(ObjectRef object) { return object != -1 && Host().IsObjectLocked(object) == 0; }

}  // namespace lm::pathglyph
