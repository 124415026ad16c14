#include "object_menu.h"

#include "curve_text_make.h"
#include "curve_text_object.h"
#include "curve_text_undo.h"
#include "edit_session.h"
#include "edit_undo.h"
#include "path_visibility.h"
#include "sdk/procs/ui_types.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "tool_state.h"

namespace lm::pathglyph {
namespace {

constexpr int32_t kStrHidePath = 19003, kStrShowPath = 19004;
constexpr int32_t kStrVerticalText = 19010, kStrTangentText = 19011;
constexpr int32_t kStrUndoPath = 13663, kStrRedoPath = 13664;
constexpr int32_t kStrUndoTangent = 13665, kStrRedoTangent = 13666;
constexpr int32_t kStrUndoVertical = 13667, kStrRedoVertical = 13668;

// The record the menu acts on: the working copy while the object is edited.
CurveTextRecord* MenuRecord(ObjectRef object) {
  return IsBeingEdited(object) ? WorkingRecord() : CurveTextRecordOf(object);
}

void Insert(MenuHandle menu, int32_t text, int32_t command, bool enabled) {
  MenuHandle item = Host().NewMenuItem(ToolString().FromResource(text).Text(), int32_t(kCurveTextOwner), command);
  if (item == nullptr) return;
  Host().SetMenuItemMark(item, 0);
  if (Host().InsertItemIntoMenu(menu, item, 0) == 0) {
    Host().DisposeMenu(item);
    return;
  }
  if (!enabled) Host().DisableMenuItem(item);
}

void TogglePath(ObjectRef object) {
  CurveTextRecord* record = MenuRecord(object);
  if (record == nullptr || PathOfCurveText(object) == -1) return;
  UndoGroup group(kStrUndoPath, kStrRedoPath);
  {
    // The record posted below stands for the change.
    UnrecordedChanges unrecorded;
    record->pathVisible = record->pathVisible != 0 ? 0 : 1;
    HidePathForEdited(object, record->pathVisible != 0 ? kShowPath : kHidePath);
  }
  PostPathVisibilityUndo(object);
}

void ToggleVertical(ObjectRef object) {
  CurveTextRecord* record = MenuRecord(object);
  if (record == nullptr || Host().IsObjectLocked(object) != 0) return;
  const bool vertical = (record->flags & kFlagVertical) != 0;
  UndoGroup group(vertical ? kStrUndoTangent : kStrUndoVertical, vertical ? kStrRedoTangent : kStrRedoVertical);
  if (IsBeingEdited(object)) {
    ToggleSelectionHighlight(false);
    PostEditStateUndo();
    WorkingRecord()->flags ^= kFlagVertical;
    RelayWorkingCopy(0, true);
    PlaceCaret(EditSession()->anchor, false);
  } else {
    PostObjectDataUndo(object);
    record->flags ^= kFlagVertical;
    RelayoutObject(object);
  }
  Host().InvalidateObject(object, 1);
}

}  // namespace

void BuildCurveTextMenu(const ObjectMenuRecord& record) {
  if (record.menu == nullptr || !IsCurveTextObject(record.object)) return;
  if (CurveTextToolState* state = ToolState()) state->menuObject = record.object;
  const CurveTextRecord* curve = MenuRecord(record.object);
  const ObjectRef path = PathOfCurveText(record.object);
  if (curve == nullptr || path == -1) return;
  const bool shown = (Host().GetObjectFlags(path) & kObjectBusy) == 0;
  Insert(record.menu, shown ? kStrHidePath : kStrShowPath, kHidePathCommand, true);
  const bool vertical = (curve->flags & kFlagVertical) != 0;
  Insert(record.menu, vertical ? kStrTangentText : kStrVerticalText, kVerticalTextCommand,
         Host().IsObjectProtected(record.object) == 0);
}

bool RunCurveTextMenuCommand(const ObjectCommandRecord& record) {
  if (record.owner != kCurveTextOwner) return false;
  const CurveTextToolState* state = ToolState();
  const ObjectRef object = state != nullptr ? state->menuObject : -1;
  if (!IsCurveTextObject(object)) return false;
  if (record.command == kHidePathCommand) {
    TogglePath(object);
    return true;
  }
  if (record.command == kVerticalTextCommand) {
    ToggleVertical(object);
    return true;
  }
  return false;
}

}  // namespace lm::pathglyph
