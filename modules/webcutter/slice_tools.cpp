#include "slice_tools.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "sdk/byte_order.h"
#include "sdk/messages.h"
#include "sdk/procs/layout_types.h"
#include "sdk/sdk.h"
#include "sdk/services/clipboard_service.h"
#include "sdk/slice_records.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "slice_clipboard.h"
#include "slice_creator.h"
#include "slice_edges.h"
#include "slice_geometry.h"
#include "slice_layer.h"
#include "slice_selector.h"
#include "slicer_dialogs.h"
#include "slicer_ids.h"
#include "slicer_messages.h"

namespace lm::webcutter {
namespace {

constexpr int32_t kObjectKindOfTools = kSliceObjectKind;

// The two tools, Creator first, each with its creator flag; listeners bring
// them the host's notifications.
struct SliceTool {
  PaletteTool* tool = nullptr;
  uint32_t creatorFlag = 0;
};
SliceTool gTools[2];

template <int Index>
int32_t NotificationHandler(ProcRecord*, int32_t, uint32_t code, void* data) {
  return gTools[Index].tool != nullptr ? SliceToolEvent(gTools[Index].tool, code, data) : 0;
}

constexpr uint32_t kNotifications[] = {TM_NOTIFY_DOCUMENT_CHANGED, TM_NOTIFY_SELECTION_CHANGED,
                                       TM_NOTIFY_LAYOUT_SETTLED};

PaletteTool* RegisterSliceTool(int16_t toolId, uint32_t code, int32_t bitmap, int position, HostProc listener) {
  PaletteTool* tool = Host().RegisterPaletteTool(0, 0, bitmap, kObjectKindOfTools, toolId, code, kObjectToolGroup,
                                                 position, Guarded<&SliceToolEvent>);
  if (tool == nullptr) return nullptr;
  if (Listener* heard = Host().NewListenerWithHandler(listener, 0)) {
    for (uint32_t message : kNotifications) Host().ListenForMessage(message, heard);
  }
  return tool;
}

void ShowName(const ToolNameRecord& record, uint32_t textId) {
  if (record.buffer == nullptr || record.size <= 0) return;
  CopyFixedText(record.buffer, size_t(record.size), SlicerText(textId));
}

int32_t AnswerToolName(ToolNameRecord& record, uint32_t textId) {
  ShowName(record, textId);
  record.given = 1;
  return 1;
}

int32_t Handled() { return 1; }

int32_t CreatorStatus() {
  Host().SetStandardCursor(kCreatorCursor);
  ShowStatusText1(kMsgCreatorStatus);
  return 1;
}

const MessageTable kCreatorEvents =
    MessageTable{}
        .On<TM_TOOL_SET_CURSOR>(&CreatorStatus)
        .On<TM_TOOL_STATUS>(&CreatorStatus)
        .On<TM_TOOL_MOUSE_DOWN, ToolMouseEvent>([](ToolMouseEvent& event) { return CreatorMouseDown(event); })
        .On<TM_TOOL_SELECTED>([] {
          Host().BeginObjectChanges();
          ShowSliceLayer(0, 0);
          ClearSliceSelection();
          RebuildSliceEdgeLists(false);
          return 1;
        })
        .On<TM_TOOL_DESELECT>([] {
          FreeSliceEdgeLists();
          return 1;
        })
        .On<TM_TOOL_SHOW_TIP>([] {
          ShowStatusText1(kMsgCreatorTip);
          ShowStatusText2(kMsgCreatorName);
          return 1;
        })
        .On<TM_TOOL_GET_NAME>([](ToolNameRecord& record) { return AnswerToolName(record, kMsgCreatorName); })
        .On<TM_TOOL_CONTEXT_MENU>(&Handled)
        .On<TM_TOOL_SELECT_ALL>(&Handled);

const MessageTable kSelectorEvents =
    MessageTable{}
        .On<TM_TOOL_SET_CURSOR, ToolMouseEvent>([](const ToolMouseEvent& event) {
          return SelectorSetCursor(DocumentToSlicePoint(event.point, false), (event.modifiers & kEventAddKey) != 0,
                                   (event.modifiers & kEventCopyKey) != 0);
        })
        .On<TM_TOOL_MOUSE_DOWN, ToolMouseEvent>([](const ToolMouseEvent& event) { return SelectorMouseDown(event); })
        .On<TM_TOOL_SELECTED>([] {
          Host().BeginObjectChanges();
          ShowSliceLayer(0, 0);
          ClearSliceSelection();
          SelectorHooks(true);
          return 1;
        })
        .On<TM_TOOL_DESELECT>([] {
          ClearSliceSelection();
          SelectorHooks(false);
          FreeSliceEdgeLists();
          return 1;
        })
        // A tool's key comes as the hook's does.
        .On<TM_TOOL_KEY_DOWN, ToolKeyRecord>(&HandleSliceKey)
        .On<TM_TOOL_DOUBLE_CLICK, ToolMouseEvent>([](const ToolMouseEvent& event) {
          return OpenSlicePropertiesAt(DocumentToSlicePoint(event.point, false), event.modifiers);
        })
        .On<TM_TOOL_CONTEXT_MENU, ToolContextEvent>([](const ToolContextEvent& event) {
          ShowSliceContextMenu(DocumentToSlicePoint(event.point, false));
          return 1;
        })
        .On<TM_TOOL_SHOW_TIP>([] {
          ShowStatusText1(kMsgSelectorTip);
          ShowStatusText2(kMsgSelectorName);
          return 1;
        })
        .On<TM_TOOL_STATUS>([] {
          Host().SetStandardCursor(kSelectorCursor);
          ShowStatusText1(kMsgSelectorStatus);
          return 1;
        })
        .On<TM_TOOL_GET_NAME>([](ToolNameRecord& record) { return AnswerToolName(record, kMsgSelectorName); })
        .On<TM_TOOL_SELECT_ALL>([] {
          SelectAllSlices();
          return 1;
        });

// The notifications: only the current tool hears them.
int32_t Notification(PaletteTool* tool, SliceToolRole role, uint32_t code) {
  if (Host().GetCurrentPaletteTool() != tool) return 0;
  ShowSliceLayer(0, 0);
  if (code == TM_NOTIFY_DOCUMENT_CHANGED) {
    ClearSliceSelection();
  } else {
    PublishSliceSelection();
  }
  RebuildSliceEdgeLists(false);
  if (code == TM_NOTIFY_DOCUMENT_CHANGED && role == SliceToolRole::kSelector) {
    SelectorHooks(false);
    SelectorHooks(true);
  }
  return 0;
}

// Events both tools take alike; the others go to the role's own table.
using SliceEvents = ContextMessageTable<PaletteTool*, SliceToolRole>;

int32_t SliceNotification(PaletteTool* tool, SliceToolRole role, ToolParams& params) {
  return Notification(tool, role, params.messageCode);
}

const SliceEvents kSliceToolEvents =
    SliceEvents{}
        .On<TM_TOOL_OPTIONS>(&RunSlicerPreferences)
        .On<TM_NOTIFY_SELECTION_CHANGED>(&SliceNotification)
        .On<TM_NOTIFY_LAYOUT_SETTLED>(&SliceNotification)
        .On<TM_NOTIFY_DOCUMENT_CHANGED>(&SliceNotification)
        .On<TM_TOOL_EDIT_CAN_COPY, EditCanCopyRecord>(
            [](PaletteTool*, SliceToolRole, EditCanCopyRecord& record) { return AnswerCanCopy(record); })
        .On<TM_TOOL_EDIT_CAN_PASTE, EditCanPasteRecord>(
            [](PaletteTool*, SliceToolRole, EditCanPasteRecord& record) { return AnswerCanPaste(record); })
        .On<TM_TOOL_EDIT_COPY, EditCopyRecord>(
            [](PaletteTool*, SliceToolRole, EditCopyRecord& record) { return AnswerCopy(record); })
        .On<TM_TOOL_EDIT_PASTE, EditPasteRecord>(
            [](PaletteTool*, SliceToolRole, EditPasteRecord& record) { return AnswerPaste(record); })
        .Otherwise([](PaletteTool*, SliceToolRole role, ToolParams& params) {
          return (role == SliceToolRole::kCreator ? kCreatorEvents : kSelectorEvents).Dispatch(params);
        });

}  // namespace

namespace {

// The events the slicer's tools take. Of the first, a tool that is not
// marked the creator is the selector; of the second, a tool that is not
// marked the selector (flag 0) is the creator.
constexpr uint32_t kCreatorMarkedCodes[] = {
    TM_TOOL_OPTIONS,          TM_TOOL_SET_CURSOR,    TM_TOOL_MOUSE_DOWN,
    TM_TOOL_SELECTED,         TM_TOOL_KEY_DOWN,      TM_TOOL_SHOW_TIP,
    TM_TOOL_STATUS,           TM_TOOL_GET_NAME,      TM_NOTIFY_SELECTION_CHANGED,
    TM_NOTIFY_LAYOUT_SETTLED, TM_TOOL_EDIT_CAN_COPY, TM_TOOL_EDIT_CAN_PASTE,
    TM_TOOL_EDIT_COPY,        TM_TOOL_EDIT_PASTE};
constexpr uint32_t kSelectorMarkedCodes[] = {TM_TOOL_DESELECT, TM_TOOL_DOUBLE_CLICK, TM_TOOL_CONTEXT_MENU,
                                             TM_TOOL_SELECT_ALL, TM_NOTIFY_DOCUMENT_CHANGED};

bool Holds(std::span<const uint32_t> codes, uint32_t code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

SliceToolRole RoleFor(uint32_t code, uint32_t creatorFlag) {
  if (Holds(kCreatorMarkedCodes, code)) return creatorFlag == 1 ? SliceToolRole::kCreator : SliceToolRole::kSelector;
  if (Holds(kSelectorMarkedCodes, code)) return creatorFlag == 0 ? SliceToolRole::kSelector : SliceToolRole::kCreator;
  return SliceToolRole::kNone;
}

bool RegisterSliceTools(int16_t toolId) {
  gTools[0] = {RegisterSliceTool(toolId, kCreatorToolCode, kCreatorBitmap, 1, Guarded<&NotificationHandler<0>>), 1};
  if (gTools[0].tool == nullptr) return false;
  gTools[1] = {RegisterSliceTool(toolId, kSelectorToolCode, kSelectorBitmap, 2, Guarded<&NotificationHandler<1>>), 0};
  return gTools[1].tool != nullptr;
}

uint32_t CreatorFlagOf(PaletteTool* tool) {
  for (const SliceTool& known : gTools) {
    if (known.tool != nullptr && known.tool == tool) return known.creatorFlag;
  }
  return 0;
}

int32_t SliceToolEvent(PaletteTool* tool, uint32_t code, void* data) {
  if (Host().GetPaletteToolData(tool) == nullptr) return 0;
  const SliceToolRole role = RoleFor(code, CreatorFlagOf(tool));
  if (role == SliceToolRole::kNone) return 0;
  return kSliceToolEvents.Dispatch(code, data, 0, tool, role);
}

}  // namespace lm::webcutter
