#include "wrap_commands.h"

#include "flowwrap_ids.h"
#include "palettekit/text_data.h"
#include "ref_list.h"
#include "remove_wrap.h"
#include "repel_options.h"
#include "repellers.h"
#include "sdk/services/undo_service.h"
#include "sdk/text_tool_messages.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "shell/not_available.h"
#include "slant_margin.h"
#include "text_case.h"
#include "text_geometry.h"
#include "wrap_actions.h"
#include "wrap_build.h"
#include "wrap_menu.h"
#include "wrap_records.h"
#include "wrap_removal.h"
#include "wrap_state.h"

namespace lm::flowwrap {
namespace {

constexpr ObjectRef kWholeSelection = 1;
constexpr uint32_t kNotifyEveryTool = 0x10000;

bool Confirmed(StringId phrase) { return Host().ConfirmCommand(ToolString().FromResource(phrase)) != 0; }

// One undo step named by its texts around `change`.
template <typename Change>
void InUndoGroup(StringId undoText, StringId redoText, Change change) {
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status == 0) {
    undo.SetUndoText(ToolString().FromResource(undoText).Text(), ToolString().FromResource(redoText).Text());
    status = change();
  }
  undo.EndUndoGroup(status);
}

// A change that succeeded is recorded as a step while the user records.
int32_t RecordedIfDone(int32_t status, WrapActionId action) { return status == 0 ? RecordWrapAction(action) : status; }

// The one selected object, when it is a text that does not repel.
ObjectRef LoneTextWithoutRepel() {
  if (Host().CountMemberObjects(kWholeSelection) != 1) return kNoObject;
  const ObjectRef object = Host().GetMemberObject(kWholeSelection, 0);
  if (Host().GetObjectKind(object) != kTextObjectKind ||
      Host().FindRelatedObject(object, kRepelOwner, kRepelKey) != kNoObject)
    return kNoObject;
  return object;
}

// The switch that keeps a text from being wrapped.
void SetWrapSwitch(ObjectRef text, bool suppressed) {
  TextObjectData* data = palettekit::GetTextObjectData(text);
  if (data == nullptr) return;
  if (suppressed) {
    data->flags |= kTextWrapSuppressed;
  } else {
    data->flags &= ~uint32_t(kTextWrapSuppressed);
  }
  Host().InvalidateObject(text, 1);
}

}  // namespace

void WrapSelection(MemBlock objects, int16_t recordUndo, ObjectRef object) {
  if (!Confirmed(kStrPerformWrap)) return;
  BuildWrapOf(kWrapInside, recordUndo, objects, object);
}

void WrapAroundSelection(int16_t recordUndo) {
  if (!Confirmed(kStrPerformWrap)) return;
  BuildWrapOf(kWrapAround, recordUndo, nullptr, kNoObject);
}

void HandleWrapRequest(const WrapRequest& request) {
  const int16_t recordUndo = int16_t(request.recordUndo & 0xFF);
  if (request.mode != 0) {
    WrapAroundSelection(recordUndo);
  } else if (request.object == kNoObject) {
    WrapSelection(nullptr, recordUndo, kNoObject);
  } else if (HasShapedFrame(request.object)) {
    WrapSelection(nullptr, recordUndo, request.object);
  } else {
    RemoveWrap(request.object, 0);
  }
}

int32_t WrapInsideSelectionNow() {
  Host().InvalidateObject(kWholeSelection, 1);
  BuildWrapOf(kWrapInside, 1, nullptr, kNoObject);
  Host().InvalidateObject(kWholeSelection, 1);
  return 0;
}

bool FreeLoneText() {
  const ObjectRef text = LoneTextWithoutRepel();
  if (text == kNoObject || IsWrapAllowed(text) != 0) return false;
  SetWrapSwitch(text, false);
  return true;
}

int32_t RepelSelectionNow() {
  const int32_t status = MakeRepellers(kWholeSelection);
  // The texts around the new repellers flow anew, the one in edit at once.
  if (status == 0) Host().NotifyObjectsChanged(kWholeSelection, kChangedTextAround);
  return status;
}

int32_t RemoveWrapsNow() {
  if (const ObjectRef text = LoneTextWithoutRepel(); text != kNoObject) SetWrapSwitch(text, true);
  RefList detached;
  int32_t status = kResultOutOfMemory;
  if (detached) {
    status = RemoveWrapFrom(kWholeSelection, detached);
    Host().RecalcObjectBounds(kWholeSelection, 1);
    Host().NotifyTools(TM_SELECTION_CHANGED, kWholeSelection, kNotifyEveryTool, 0, nullptr);
    // The undo records hold what the attachments said; they go last.
    detached.DisposeAttachments();
  }
  // The caller's undo group takes back the wraps already removed; the user
  // is told the command could not be done.
  if (status != 0) Host().ShowErrorAlert(int16_t(status), ToolString().FromResource(kStrRemoveWrap), ToolString());
  return status;
}

int32_t RunWrapCommand(int32_t command, MenuHandle item) {
  switch (command) {
    case kCmdWrapInside:
      if (!Confirmed(kStrPerformWrap)) return 0;
      InUndoGroup(kStrUndoWrapInside, kStrRedoWrapInside,
                  [] { return RecordedIfDone(WrapInsideSelectionNow(), kActionWrapInside); });
      return 0;
    case kCmdRepel:
      if (!Confirmed(kStrPerformWrap)) return 0;
      // A lone text that Remove Wrap kept from wrapping may wrap again.
      if (FreeLoneText()) return 0;
      InUndoGroup(kStrUndoRepel, kStrRedoRepel, [] { return RecordedIfDone(RepelSelectionNow(), kActionRepel); });
      return 0;
    case kCmdRemoveWrap:
      if (!Confirmed(kStrRemoveWrap)) return 0;
      InUndoGroup(kStrUndoRemoveWrap, kStrRedoRemoveWrap,
                  [] { return RecordedIfDone(RemoveWrapsNow(), kActionRemoveWrap); });
      return 0;
    case kCmdSlantMargin:
      if (!Confirmed(kStrSlantTheMargins)) return 0;
      SlantMargins();
      RecordWrapAction(kActionSlantMargin);
      return 0;
    case kCmdRepelOptions: return RunRepelOptions();
    case kCmdFlowBars: ToggleFlowBars(); return 0;
    case kCmdSmallCaps:
    case kCmdUpperCase:
    case kCmdLowerCase: ApplyTextCase(command); return 0;
    default: return TellCommandNotAvailable(item);
  }
}

}  // namespace lm::flowwrap
