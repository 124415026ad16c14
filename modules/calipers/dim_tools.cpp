#include "dim_tools.h"

#include <cstring>

#include "calipers_ids.h"
#include "click_state.h"
#include "dim_settings.h"
#include "dimension_action.h"
#include "dimension_families.h"
#include "platform/strings.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "tool_state.h"
#include "working_settings.h"

namespace lm::calipers {
namespace {

constexpr int32_t kStrToolNameBase = 1000;
constexpr int32_t kStrGroupName = 1018;
constexpr int32_t kStrTipBase = 21500;
constexpr int32_t kStrUndoAdd = 2118;
constexpr int32_t kStrRedoAdd = 2119;
constexpr int32_t kStrHostOk = 10004;

DimPaletteToolData gTools[kDimToolCount] = {};
bool gFinishGuard = false;
bool gPromptToggle = true;

SharedSlot Slot(int32_t number) { return Host().FindSharedSlot(kDimensionOwner, number); }
void* SlotValue(int32_t number) {
  const SharedSlot slot = Slot(number);
  return slot != 0 ? Host().GetSharedSlotValue(slot) : nullptr;
}
void SetSlotValue(int32_t number, void* value) {
  if (const SharedSlot slot = Slot(number)) Host().SetSharedSlotValue(slot, value);
}

// The module's data of one of its tools, found by the tool's code.
DimPaletteToolData* ToolDataOf(PaletteTool* tool) {
  const PaletteToolData* data = tool != nullptr ? Host().GetPaletteToolData(tool) : nullptr;
  if (data == nullptr) return nullptr;
  for (int16_t n = 1; n <= kDimToolCount; ++n) {
    if (data->code != DimToolCode(n)) continue;
    DimPaletteToolData& own = gTools[n - 1];
    own.paletteTool = tool;
    own.toolNumber = n;
    return &own;
  }
  return nullptr;
}

std::string ToolName(int32_t n) {
  return ModuleString(n >= 1 && n <= kDimToolCount ? kStrToolNameBase + n : kStrGroupName);
}

bool CurrentLayerEditable() {
  PageService& pages = *Services().page;
  return pages.IsLayerEditable(pages.GetCurrentLayer()) != 0;
}

int16_t PromptIdOf(int16_t tool) {
  if (tool >= 1 && tool <= 9) return 20151;
  if (tool == 10) return 20156;
  if (tool == 11) return 20154;
  if (tool == kDimAngular) return 20157;
  if (tool >= kDimRadial && tool <= kDimCenter) return 20159;
  if (tool == kDimArea || tool == kDimPerimeter) return 20160;
  return 20155;
}

void DrawPromptAt(uint32_t point) { DrawClickPrompt(point, kPromptRasterOp); }

void ShowToolPrompt() { SetClickPrompt(PromptIdOf(CurrentToolNumber())); }

DimToolState* ToolState() { return GetDimToolState(); }

void RemoveTrackingHook() {
  if (SlotValue(kSlotTracking) == nullptr) return;
  Host().RemoveToolEventHook(&DimTrackingHookProc);
  Host().FreeMemBlock(SlotValue(kSlotTracking));
  SetSlotValue(kSlotTracking, nullptr);
}

void RemoveToolHook() {
  DimPaletteToolData* hook = GetToolHook();
  if (hook == nullptr) return;
  const DimClickState* click = GetDimClickState();
  if (hook->promptVisible != 0 && click != nullptr && click->promptEnabled != 0) DrawPromptAt(hook->promptPoint);
  Host().RemoveToolEventHook(&DimToolHookProc);
  Host().FreeMemBlock(hook);
  SetSlotValue(kSlotToolHooks, nullptr);
  ResetDimClickState(nullptr);
}

void EndToolUse() { RemoveHooks(); }

// A new tool hook with a copy of the tool's data; false when it could not
// be installed.
bool MakeToolHook(const DimPaletteToolData& tool) {
  auto* hook = static_cast<DimPaletteToolData*>(Host().AllocMemBlock(sizeof(DimPaletteToolData), kBlockFlags));
  if (hook == nullptr) return false;
  *hook = tool;
  hook->promptPending = 1;
  hook->promptVisible = 0;
  if (Host().InstallToolEventHook(&DimToolHookProc) == 0) {
    Host().FreeMemBlock(hook);
    return false;
  }
  SetSlotValue(kSlotToolHooks, hook);
  DimClickState fresh{};
  if (GetDimClickState() == nullptr) SetDimClickState(fresh);
  ResetDimClickState(nullptr);
  return true;
}

bool MakeTrackingHook() {
  auto* hook = static_cast<DimClickState*>(Host().AllocMemBlock(sizeof(DimClickState), kBlockFlags));
  if (hook == nullptr) return false;
  if (const DimClickState* click = GetDimClickState()) *hook = *click;
  if (Host().InstallToolEventHook(&DimTrackingHookProc) == 0) {
    Host().FreeMemBlock(hook);
    return false;
  }
  SetSlotValue(kSlotTracking, hook);
  return true;
}

int32_t DimKeyDown(const ToolKeyRecord& record) {
  const int16_t key = record.key;
  if (key != 8 && key != 27 && key != 127) return 0;
  // Escape while a dimension is placed ends the placement; the tool stays.
  if (key == 27 && RequestPlacementEnd()) return 1;
  FinishDimension(true, -1, false);
  return 1;
}

// Collapses the group of a chain or datum dimension; the object may change.
void CollapseChainGroup(ObjectRef& object) {
  DimToolState* state = ToolState();
  if (state == nullptr || state->chainGroup == 0 || state->chainGroup == 1) return;
  const ObjectRef group = state->chainGroup;
  if (Host().GetObjectKind(group) != kObjectGroup) return;
  const int32_t members = Host().CountMemberObjects(group);
  if (members == 0) {
    Host().DisposeObject(group);
    state->penSource = -1;
    object = -1;
    Host().DeselectAllObjects();
    return;
  }
  if (members == 1) {
    // A chain of one member is that member alone.
    const ObjectRef member = Host().GetMemberObject(group, 0);
    Host().RemoveGroupMember(group, member);
    Host().DisposeObject(group);
    state->chainGroup = 0;
    state->penSource = member;
    object = member;
    return;
  }
  state->penSource = group;
  object = group;
}

int32_t CommitDimension(ObjectRef object, int32_t tool, bool place) {
  if (tool == 2 || tool == 3 || tool == 5 || tool == 6 || tool == 8 || tool == 9) CollapseChainGroup(object);
  if (object == -1) return 0;
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  ObjectPosition where{};
  const bool placed = Services().page->GetObjectPosition(object, &where) == 0 && where.layer != 0;
  if (place && !placed) {
    const ObjectPosition top{0, 0, 0};
    status = Services().page->PlaceObjectAt(&top, object) == 0 ? 0 : -1;
  }
  if (status == 0) Host().SelectOnly(object);
  if (status == 0)
    undo.SetUndoText(ToolString().FromResource(kStrUndoAdd).Text(), ToolString().FromResource(kStrRedoAdd).Text());
  return undo.EndUndoGroup(status);
}

// A press in the document: a new dimension object, routed to the tool.
void StartDimension(const FixedPoint& point) {
  if (!CurrentLayerEditable()) {
    Host().MessageBeep(0);
    return;
  }
  Host().DeselectAllObjects();
  const ObjectRef object = Host().NewObject();
  if (object == -1) return;
  const int16_t tool = CurrentToolNumber();
  Host().MakeObjectOfKind(kObjectPlugin, object);
  Host().SetObjectField(object, int32_t(kDimensionOwner), kFieldOwner);
  const int32_t result = RouteToolClick(object, point, tool);
  if (DimPaletteToolData* hook = GetToolHook()) hook->promptVisible = 0;
  switch (result) {
    case kClickNoDimension:
    case kClickFailed:
      Host().DisposeObject(object);
      if (DimToolState* state = ToolState()) state->penSource = -1;
      Host().DeselectAllObjects();
      if (result == kClickFailed) EndToolUse();
      break;
    case kClickKeep:
    case kClickKeepToo:
    case kClickUnknownTool: break;
    default: FinishDimension(true, tool, true); break;
  }
}

void ToolHookMouseDown(DimPaletteToolData& hook) {
  if (!CurrentLayerEditable()) {
    Host().MessageBeep(0);
    return;
  }
  if (hook.promptPending != 0) {
    hook.promptPending = 0;
    ShowToolPrompt();
  }
  DimClickState* click = GetDimClickState();
  if (hook.promptVisible != 0 && click != nullptr && click->promptEnabled != 0) DrawPromptAt(hook.promptPoint);
  hook.promptVisible = 0;
  if (click != nullptr) click->promptShown = 0;
}

void ToolHookSetCursor(DimPaletteToolData& hook, const FixedPoint& point) {
  WindowPoint window{};
  Host().DocToWindowPoint(&point, &window);
  hook.cursorPoint = uint32_t(uint16_t(window.v)) | uint32_t(uint16_t(window.h)) << 16;
  if (hook.promptPending != 0) {
    hook.promptPending = 0;
    ShowToolPrompt();
  }
  const DimClickState* click = GetDimClickState();
  const bool enabled = click != nullptr && click->promptEnabled != 0;
  if (hook.promptVisible == 0) {
    hook.promptVisible = 1;
  } else if (enabled) {
    DrawPromptAt(hook.promptPoint);
  }
  hook.promptPoint = hook.cursorPoint;
  if (enabled) DrawPromptAt(hook.promptPoint);
}

void TrackingHookMouseDown(const ToolMouseEvent& event) {
  if (!CurrentLayerEditable()) {
    Host().ShowAlert(ToolString().FromResource(kStrObjectLocked), ToolString().FromResource(kStrHostOk), ToolString(""),
                     ToolString(""));
    if (GetToolHook() != nullptr) FinishDimension(true, CurrentToolNumber(), false);
    return;
  }
  DimToolHookProc(TM_HOOK_MOUSE_DOWN, nullptr);
  StartDimension(event.point);
}

}  // namespace

uint32_t DimToolCode(int16_t n) { return FourCC("Dm00") + uint32_t((n / 10) << 8) + uint32_t(n % 10); }

bool RegisterDimTools(int16_t toolId) {
  if (Host().AddPaletteToolGroup(kDimToolGroup, kObjectToolsGroup, ModuleString(kStrGroupName).c_str()) != 0)
    return false;
  for (int16_t n = 1; n <= kDimToolCount; ++n) {
    PaletteTool* tool =
        Host().RegisterPaletteTool(0, 0, n, 0, toolId, DimToolCode(n), kDimToolGroup, n, Guarded<&DimPaletteToolProc>);
    gTools[n - 1] = DimPaletteToolData{tool, n, 0, 1, 0, 0};
  }
  return true;
}

DimPaletteToolData* GetToolHook() { return static_cast<DimPaletteToolData*>(SlotValue(kSlotToolHooks)); }
void* GetTrackingHook() { return SlotValue(kSlotTracking); }

int16_t CurrentToolNumber() {
  const DimPaletteToolData* data = ToolDataOf(Host().GetCurrentPaletteTool());
  return data != nullptr ? int16_t(data->toolNumber) : 0;
}

void ToolSelected(PaletteTool* tool) {
  const DimPaletteToolData* data = ToolDataOf(tool);
  if (data == nullptr) return;
  InitDimToolState(nullptr);
  if (!MakeToolHook(*data)) return;
  const DimClickState* click = GetDimClickState();
  if (click != nullptr && click->promptEnabled != 0 && click->promptShown != 0) DrawPromptAt(click->promptPoint);
}

namespace {

int32_t DimToolName(PaletteTool*, DimPaletteToolData& own, ToolNameRecord& record) {
  if (record.buffer == nullptr) return 1;
  const std::string name = ToolName(own.toolNumber);
  if (int32_t(name.size()) < record.size) {
    std::memcpy(record.buffer, name.c_str(), name.size() + 1);
    record.given = 1;
  }
  return 1;
}

using DimToolEvents = ContextMessageTable<PaletteTool*, DimPaletteToolData&>;
const DimToolEvents kDimToolEvents = DimToolEvents{}
                                         .On<TM_TOOL_OPTIONS>([](PaletteTool*, DimPaletteToolData& own) {
                                           if (DimToolData* tools = GetDimToolData()) {
                                             tools->currentTool = int16_t(own.toolNumber);
                                             RunDimensionSettingsDialog(tools);
                                           }
                                           return 1;
                                         })
                                         .On<TM_TOOL_MOUSE_DOWN>([] {
                                           if (GetTrackingHook() == nullptr) {
                                             InitDimToolState(nullptr);
                                             MakeTrackingHook();
                                           }
                                           return 0;
                                         })
                                         .On<TM_TOOL_SELECTED>([](PaletteTool* tool, DimPaletteToolData&) {
                                           if (GetToolHook() == nullptr) ToolSelected(tool);
                                           return 1;
                                         })
                                         .On<TM_TOOL_DESELECT>([](PaletteTool*, DimPaletteToolData& own) {
                                           FinishDimension(false, own.toolNumber, false);
                                           return 1;
                                         })
                                         .On<TM_TOOL_STATUS>([](PaletteTool*, DimPaletteToolData& own) {
                                           const std::string tip = ModuleString(kStrTipBase + own.toolNumber);
                                           Host().SetStatusText(tip.c_str(), 1, 1);
                                           Host().SetStatusText("", 2, 1);
                                           return 1;
                                         })
                                         .On<TM_TOOL_GET_NAME>(&DimToolName);

int32_t FinishFromHook() {
  FinishDimension(true, -1, false);
  return 1;
}

// The press alone, without its record, is how the tracking hook hands a
// press on to this hook.
const ContextMessageTable<DimPaletteToolData&> kDimToolHookEvents =
    ContextMessageTable<DimPaletteToolData&>{}
        .On<TM_HOOK_MOUSE_DOWN>([](DimPaletteToolData& hook) {
          ToolHookMouseDown(hook);
          return 1;
        })
        .On<TM_HOOK_SET_CURSOR>([](DimPaletteToolData& hook, const ToolMouseEvent& event) {
          ToolHookSetCursor(hook, event.point);
          return 1;
        })
        .On<TM_HOOK_KEY_DOWN>([](DimPaletteToolData&, const ToolKeyRecord& key) { return DimKeyDown(key); })
        .On<TM_HOOK_FINISH>([] { return 1; })
        .On<TM_HOOK_REDRAW>([](DimPaletteToolData& hook) {
          hook.promptPoint = hook.cursorPoint;
          const DimClickState* click = GetDimClickState();
          if (click != nullptr && click->promptEnabled != 0) DrawPromptAt(hook.promptPoint);
          return 1;
        })
        .On<TM_HOOK_TOGGLE>([](DimPaletteToolData& hook) {
          if (gPromptToggle) {
            const DimClickState* click = GetDimClickState();
            if (hook.promptVisible != 0 && click != nullptr && click->promptEnabled != 0)
              DrawPromptAt(hook.promptPoint);
            hook.promptVisible = 0;
          }
          gPromptToggle = !gPromptToggle;
          return 1;
        });

const MessageTable kDimTrackingHookEvents = MessageTable{}
                                                .On<TM_HOOK_MOUSE_DOWN>([](const ToolMouseEvent& event) {
                                                  TrackingHookMouseDown(event);
                                                  return 1;
                                                })
                                                .On<TM_HOOK_END>(&FinishFromHook)
                                                .On<TM_HOOK_FINISH>(&FinishFromHook)
                                                .On<TM_HOOK_KEY_DOWN>(&DimKeyDown);

}  // namespace

int32_t DimPaletteToolProc(PaletteTool* tool, uint32_t code, void* data) {
  DimPaletteToolData* own = ToolDataOf(tool);
  if (own == nullptr) return 0;
  return kDimToolEvents.Dispatch(code, data, 0, tool, *own);
}

int32_t DimToolHookProc(uint32_t code, void* data) {
  DimPaletteToolData* hook = GetToolHook();
  if (hook == nullptr) return 0;
  return kDimToolHookEvents.Dispatch(code, data, 0, *hook);
}

int32_t DimTrackingHookProc(uint32_t code, void* data) {
  if (GetTrackingHook() == nullptr) return 0;
  return kDimTrackingHookEvents.Dispatch(code, data);
}

int32_t RouteToolClick(ObjectRef object, const FixedPoint& point, int16_t tool) {
  if (Host().IsToolPressBlocked() != 0) return kClickFailed;
  DimToolData* data = GetDimToolData();
  if (data == nullptr) return kClickFailed;
  data->currentTool = tool;
  if (DimClickState* click = GetDimClickState(); click != nullptr && click->promptShown != 0) {
    DrawClickPrompt(click->promptPoint, kPromptRasterOp);
    click->promptShown = 0;
  }
  LoadDimToolSettings(*data);
  if (DimToolState* state = ToolState()) {
    state->penSource = object;
  }
  const DimensionRoutines& routines = Routines();
  ToolClickRoutine click = nullptr;
  if (tool >= kDimHorizontal && tool <= kDimObjectSide) {
    click = routines.linearClick;
  } else if (tool == kDimAngular) {
    click = routines.angularClick;
  } else if (tool == kDimRadial || tool == kDimDiameter) {
    click = routines.radialClick;
  } else if (tool == kDimCenter) {
    click = routines.centerMarkClick;
  } else if (tool == kDimArea || tool == kDimPerimeter) {
    click = routines.areaClick;
  } else {
    return kClickUnknownTool;
  }
  if (click == nullptr) return kClickNoDimension;
  if (tool > kDimObjectSide) return click(data, point.v, point.h, tool);
  // The linear tools build their object without the document redrawing.
  DocumentService& documents = *Services().document;
  const int32_t redraw = documents.SetRedrawEnabled(0);
  const int32_t result = click(data, point.v, point.h, tool);
  documents.SetRedrawEnabled(redraw);
  return result;
}

void FinishDimension(bool commit, int32_t tool, bool record) {
  DimToolState* state = ToolState();
  const ObjectRef object = state != nullptr ? state->penSource : -1;
  bool committed = false;
  if (object != 0 && object != -1 && !gFinishGuard) {
    gFinishGuard = true;
    committed = true;
    const DimensionRecord* record = GetDimRecord(object);
    const bool areaKind = record != nullptr && (record->kind == kDimArea || record->kind == kDimPerimeter);
    if (!areaKind) Host().RecalcObjectBounds(object, 1);
    if (tool == -1) {
      if (const DimPaletteToolData* hook = GetToolHook()) tool = hook->toolNumber;
    }
    if (tool >= 0) CommitDimension(object, tool, commit);
    gFinishGuard = false;
  }
  // Only the horizontal, vertical and oblique tools are recorded; a chain
  // may have collapsed into its one member, or gone.
  if (record && committed && tool >= kDimHorizontal && tool <= kDimObliqueDatum &&
      Services().action->IsRecording() != 0) {
    const ObjectRef finished = state != nullptr ? state->penSource : -1;
    if (finished != -1 && finished != 0) RecordFinishedDimension(finished);
  }
  if (commit) {
    EndToolUse();
  } else {
    RemoveHooks();
  }
}

void RemoveHooks() {
  if (GetToolHook() != nullptr) {
    RemoveTrackingHook();
    RemoveToolHook();
  }
  if (DimToolState* state = ToolState()) state->penSource = -1;
}

std::string ModuleString(int32_t id) {
  char text[256] = {};
  platform::LoadStringA(ModuleInstance, uint32_t(id), text, sizeof text);
  return text;
}

}  // namespace lm::calipers
