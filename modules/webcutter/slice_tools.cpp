#include "slice_tools.h"

#include <cstring>

#include "sdk/byte_order.h"
#include "sdk/messages.h"
#include "sdk/procs/layout_types.h"
#include "sdk/sdk.h"
#include "sdk/services/clipboard_service.h"
#include "sdk/slice_records.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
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

int32_t CreatorEvent(uint32_t code, void* data) {
  switch (code) {
    case TM_TOOL_SET_CURSOR:
    case TM_TOOL_STATUS:
      Host().SetStandardCursor(kCreatorCursor);
      ShowStatusText1(kMsgCreatorStatus);
      return 1;
    case TM_TOOL_MOUSE_DOWN: return data != nullptr ? CreatorMouseDown(*static_cast<ToolMouseEvent*>(data)) : 0;
    case TM_TOOL_SELECTED:
      Host().BeginObjectChanges();
      ShowSliceLayer(0, 0);
      ClearSliceSelection();
      RebuildSliceEdgeLists(false);
      return 1;
    case TM_TOOL_DESELECT: FreeSliceEdgeLists(); return 1;
    case TM_TOOL_SHOW_TIP:
      ShowStatusText1(kMsgCreatorTip);
      ShowStatusText2(kMsgCreatorName);
      return 1;
    case TM_TOOL_GET_NAME:
      if (auto* record = static_cast<ToolNameRecord*>(data)) {
        ShowName(*record, kMsgCreatorName);
        record->given = 1;
      }
      return 1;
    case TM_TOOL_CONTEXT_MENU:
    case TM_TOOL_SELECT_ALL: return 1;
    default: return 0;
  }
}

int32_t SelectorEvent(uint32_t code, void* data) {
  const auto* event = static_cast<const ToolMouseEvent*>(data);
  switch (code) {
    case TM_TOOL_SET_CURSOR:
      if (event == nullptr) return 0;
      return SelectorSetCursor(DocumentToSlicePoint(event->point, false), (event->modifiers & kEventAddKey) != 0,
                               (event->modifiers & kEventCopyKey) != 0);
    case TM_TOOL_MOUSE_DOWN: return event != nullptr ? SelectorMouseDown(*event) : 0;
    case TM_TOOL_SELECTED:
      Host().BeginObjectChanges();
      ShowSliceLayer(0, 0);
      ClearSliceSelection();
      SelectorHooks(true);
      return 1;
    case TM_TOOL_DESELECT:
      ClearSliceSelection();
      SelectorHooks(false);
      FreeSliceEdgeLists();
      return 1;
    case TM_TOOL_KEY_DOWN: return HandleSliceKey(data);
    case TM_TOOL_DOUBLE_CLICK:
      if (event == nullptr) return 0;
      return OpenSlicePropertiesAt(DocumentToSlicePoint(event->point, false), event->modifiers);
    case TM_TOOL_CONTEXT_MENU: {
      // This event carries its point first and the modifiers at +12.
      if (data == nullptr) return 0;
      FixedPoint point{};
      std::memcpy(&point, data, sizeof point);
      uint32_t modifiers = 0;
      std::memcpy(&modifiers, static_cast<const uint8_t*>(data) + 12, sizeof modifiers);
      ShowSliceContextMenu(DocumentToSlicePoint(point, false), modifiers);
      return 1;
    }
    case TM_TOOL_SHOW_TIP:
      ShowStatusText1(kMsgSelectorTip);
      ShowStatusText2(kMsgSelectorName);
      return 1;
    case TM_TOOL_STATUS:
      Host().SetStandardCursor(kSelectorCursor);
      ShowStatusText1(kMsgSelectorStatus);
      return 1;
    case TM_TOOL_GET_NAME:
      if (auto* record = static_cast<ToolNameRecord*>(data)) {
        ShowName(*record, kMsgSelectorName);
        record->given = 1;
      }
      return 1;
    case TM_TOOL_SELECT_ALL: SelectAllSlices(); return 1;
    default: return 0;
  }
}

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

}  // namespace

SliceToolRole RoleFor(uint32_t code, uint32_t creatorFlag) {
  switch (code) {
    case TM_TOOL_OPTIONS:
    case TM_TOOL_SET_CURSOR:
    case TM_TOOL_MOUSE_DOWN:
    case TM_TOOL_SELECTED:
    case TM_TOOL_KEY_DOWN:
    case TM_TOOL_SHOW_TIP:
    case TM_TOOL_STATUS:
    case TM_TOOL_GET_NAME:
    case TM_NOTIFY_SELECTION_CHANGED:
    case TM_NOTIFY_LAYOUT_SETTLED:
    case TM_TOOL_EDIT_CAN_COPY:
    case TM_TOOL_EDIT_CAN_PASTE:
    case TM_TOOL_EDIT_COPY:
    case TM_TOOL_EDIT_PASTE: return creatorFlag == 1 ? SliceToolRole::kCreator : SliceToolRole::kSelector;
    case TM_TOOL_DESELECT:
    case TM_TOOL_DOUBLE_CLICK:
    case TM_TOOL_CONTEXT_MENU:
    case TM_TOOL_SELECT_ALL:
    case TM_NOTIFY_DOCUMENT_CHANGED: return creatorFlag == 0 ? SliceToolRole::kSelector : SliceToolRole::kCreator;
    default: return SliceToolRole::kNone;
  }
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
  switch (code) {
    case TM_TOOL_OPTIONS: return RunSlicerPreferences();
    case TM_NOTIFY_SELECTION_CHANGED:
    case TM_NOTIFY_LAYOUT_SETTLED:
    case TM_NOTIFY_DOCUMENT_CHANGED: return Notification(tool, role, code);
    case TM_TOOL_EDIT_CAN_COPY:
    case TM_TOOL_EDIT_CAN_PASTE:
    case TM_TOOL_EDIT_COPY:
    case TM_TOOL_EDIT_PASTE: return SliceClipboardEvent(code, data);
    default: return role == SliceToolRole::kCreator ? CreatorEvent(code, data) : SelectorEvent(code, data);
  }
}

}  // namespace lm::webcutter
