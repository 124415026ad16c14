#include "blend_palette.h"

#include <cstring>

#include "blend_actions.h"
#include "blend_build.h"
#include "blend_queries.h"
#include "blend_state.h"
#include "module_state.h"
#include "moved_steps.h"
#include "palette_place.h"
#include "sdk/messages.h"
#include "sdk/procs/attachments_types.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

enum PaletteString : int32_t {
  kStrPaletteTitle = 12,
  kStrOperation = 1108,
  kStrNoMemory = 1109,
  kStrOk = 1110,
  kStrReverting = 1111,
  kStrStatusBlank = 1112,
  kStrUndoBlend = 1113,
  kStrRedoBlend = 1114,
};

constexpr uint32_t kPaletteNotices[] = {TM_NOTIFY_SELECTION_CHANGED, TM_NOTIFY_MEMBERS_MOVED,
                                        TM_NOTIFY_MEMBERS_SETTLED};

DialogWindow* OpenPalette() {
  BlendToolData* data = ToolData();
  return data != nullptr ? static_cast<DialogWindow*>(data->palette) : nullptr;
}

bool IsOn(DialogWindow* palette, int32_t item) { return Host().GetDialogItemValue(palette, item) != 0.0; }

void SetFlag(uint32_t& flags, uint32_t flag, bool on) {
  if (on) {
    flags |= flag;
  } else {
    flags &= ~flag;
  }
}

void ShowDirection(DialogWindow* palette, const BlendSettings& settings) {
  if (settings.colourMode == kColourRainbow) {
    Host().ShowDialogItem(palette, kClockwiseItem);
    Host().ShowDialogItem(palette, kCounterClockwiseItem);
    Host().SetDialogItemValue(palette, settings.wheelDirection == 0 ? kClockwiseItem : kCounterClockwiseItem, 1.0);
  } else {
    Host().HideDialogItem(palette, kClockwiseItem);
    Host().HideDialogItem(palette, kCounterClockwiseItem);
  }
}

void SetUpItems(DialogWindow* palette) {
  EditItemSetup shapes{};
  shapes.minimum = Host().DoubleToFixed(3.0);
  shapes.maximum = Host().DoubleToFixed(999.0);
  shapes.step = Host().DoubleToFixed(1.0);
  shapes.kind = 2;
  shapes.decimals = 0;
  shapes.itemId = int16_t(kShapesItem);
  Host().InitEditItem(palette, &shapes);
  for (int32_t box : {kRainbowItem, kBindItem, kPointsItem, kDynamicItem}) Host().InitCheckBoxItem(palette, box);
  Host().InitRadioButtonItem(palette, kClockwiseItem);
  Host().InitRadioButtonItem(palette, kCounterClockwiseItem);
  Host().InitPushButtonItem(palette, kApplyItem);
}

const MessageTable kBlendNotifications = MessageTable{}
                                             .On<TM_NOTIFY_SELECTION_CHANGED>([] {
                                               if (DialogWindow* palette = OpenPalette()) UpdateApplyState(palette, 1);
                                               return 1;
                                             })
                                             .On<TM_NOTIFY_MEMBERS_MOVED>(&SplitMovedSteps)
                                             .On<TM_NOTIFY_MEMBERS_SETTLED>([] { return 1; });

int32_t OnBlendNotification(ProcRecord*, int32_t, uint32_t code, void* data) {
  return kBlendNotifications.Dispatch(code, data);
}

void Apply(DialogWindow* palette) {
  BlendToolData* data = ToolData();
  if (data == nullptr || Host().CommitDialogEdits(palette, 1) == 0) return;
  UpdateApplyState(palette, 0);
  if (Host().IsDialogItemEnabled(palette, kApplyItem) == 0) return;
  if (IsBlendBlocked()) {
    Host().DisableDialogItem(palette, kApplyItem);
    return;
  }
  ReadPaletteIntoCommand(palette, data->command);
  BlendCommand local = data->command;
  SelectBlendSource(local);
  data->command = local;
  RefreshBlendPalette(palette);
  StoreLastApplied(local.settings);
  // The step is recorded first; the palette carries it out itself.
  RecordBlendAction(local, kActionContextRecordOnly);
  RunBlend(local);
  // A re-blended group may have left its path: the palette describes the
  // group as it is now.
  if (local.isBlendGroupSelected != 0) {
    SelectBlendSource(data->command);
    RefreshBlendPalette(palette);
  }
}

}  // namespace

uint8_t ShowBlendPalette(int16_t toolId, uint8_t create) {
  if (DialogWindow* palette = OpenPalette()) {
    Host().BringWindowToFront(palette);
    return 1;
  }
  BlendToolData* data = ToolData();
  if (create == 0 || data == nullptr) return 0;
  PaletteRecord record{};
  record.dialog.instance = ModuleInstance;
  record.dialog.id = int16_t(kPaletteDialog);
  record.dialog.proc = Guarded<&BlendPaletteProc>;
  CopyFixedText(record.dialog.title, 30, ToolString().FromResource(kStrPaletteTitle).Text());
  record.dialog.placement0 = 0;
  record.dialog.placement1 = 1;
  record.dialog.sizes[0] = 3000;
  record.dialog.sizes[1] = 180;
  record.dialog.sizes[2] = 3000;
  record.dialog.sizes[3] = 180;
  record.dialog.flags[2] = 1;
  record.owner = kBlendOwner;
  record.stateId = kPaletteStateId;
  data->command.toolId = toolId;
  int16_t left = 100;
  int16_t top = 100;
  PalettePlace(&left, &top);
  DialogWindow* palette = Host().OpenPaletteDialog(&record, left, top);
  // The palette notes itself at its first event; the answer says it again.
  if (ToolData() != nullptr && palette != nullptr) ToolData()->palette = palette;
  return palette != nullptr ? 1 : 0;
}

namespace {

int32_t BlendPaletteItemHit(DialogWindow* palette, int32_t item, BlendToolData& data) {
  BlendSettings& settings = data.command.settings;
  switch (item) {
    case kApplyItem: Apply(palette); return 1;
    case kShapesItem: settings.shapeCount = int32_t(Host().GetDialogItemValue(palette, kShapesItem) + 2.0); return 1;
    case kRainbowItem:
      settings.colourMode = IsOn(palette, kRainbowItem) ? kColourRainbow : kColourNormal;
      ShowDirection(palette, settings);
      return 1;
    case kClockwiseItem: settings.wheelDirection = IsOn(palette, kClockwiseItem) ? 0 : 1; return 1;
    case kCounterClockwiseItem: settings.wheelDirection = IsOn(palette, kCounterClockwiseItem) ? 1 : 0; return 1;
    case kBindItem:
    case kPointsItem:
    case kDynamicItem: UpdateApplyState(palette, 0); return 1;
    default: return 0;
  }
}

using BlendPaletteEvents = ContextMessageTable<DialogWindow*, int32_t, BlendToolData&>;
const BlendPaletteEvents kBlendPaletteEvents =
    BlendPaletteEvents{}
        .On<TM_DIALOG_INIT>([](DialogWindow* palette, int32_t, BlendToolData& data) {
          SetUpItems(palette);
          data.palette = palette;
          FillBlendPalette(palette);
          data.listener = AddBlendListener();
          UpdateApplyState(palette, 0);
          return 1;
        })
        .On<TM_DIALOG_CLOSING>([](DialogWindow* palette, int32_t, BlendToolData& data) {
          SavePaletteRect(palette);
          RemoveBlendListener(data.listener);
          data.palette = nullptr;
          return 1;
        })
        .On<TM_DIALOG_ITEM_HIT>(&BlendPaletteItemHit);

}  // namespace

int32_t BlendPaletteProc(DialogWindow* palette, int32_t item, uint32_t event, void* extra) {
  BlendToolData* data = ToolData();
  if (data == nullptr) return 0;
  return kBlendPaletteEvents.Dispatch(event, extra, 0, palette, item, *data);
}

void UpdateApplyState(DialogWindow* palette, uint8_t limitScan) {
  const int32_t selectionClass = ClassifySelection(limitScan);
  if (selectionClass == 0) {
    Host().DisableDialogItem(palette, kApplyItem);
  } else {
    ApplyCheckBoxes(palette, selectionClass);
  }
}

uint8_t ApplyCheckBoxes(DialogWindow* palette, int32_t selectionClass) {
  BlendToolData* data = ToolData();
  if (data == nullptr) return 0;
  uint32_t& flags = data->command.settings.flags;
  if (IsOn(palette, kBindItem)) {
    if ((flags & kBlendFlagUnbind) != 0) flags |= kBlendFlagRebind;
    flags |= kBlendFlagBindToPath;
  } else {
    flags &= ~uint32_t(kBlendFlagBindToPath | kBlendFlagRebind);
  }
  SetFlag(flags, kBlendFlagChoosePoints, IsOn(palette, kPointsItem));
  SetFlag(flags, kBlendFlagDynamic, IsOn(palette, kDynamicItem));
  // A live blend cannot hold groups or grouped objects.
  if ((selectionClass == 2 || selectionClass == 3) && (flags & kBlendFlagDynamic) != 0) {
    Host().DisableDialogItem(palette, kApplyItem);
    return 0;
  }
  Host().EnableDialogItem(palette, kApplyItem);
  return 1;
}

bool IsBlendBlocked() { return Host().IsOperationBlocked(ToolString().FromResource(kStrOperation)) != 0; }

void RunBlend(const BlendCommand& command) {
  BlendCommand local = command;
  UndoService& undo = *Services().undo;
  if (undo.BeginUndoGroup() != 0) return;
  const int16_t result = BuildBlendFromSelection(local.settings, local.groupInfo, uint16_t(local.toolId));
  const char* undoText = ToolString().FromResource(kStrUndoBlend).Text();
  const char* redoText = ToolString().FromResource(kStrRedoBlend).Text();
  if (result != 0) {
    Host().ShowErrorAlert(result, ToolString().FromResource(kStrOperation), ToolString(""));
    undo.SetUndoText(ToolString().FromResource(kStrUndoBlend).Text(), ToolString().FromResource(kStrRedoBlend).Text());
    undo.EndUndoGroup(result);
    return;
  }
  const int16_t error = Engine().error;
  undo.SetUndoText(undoText, redoText);
  if (error == kErrorNoMemory) {
    Host().ShowAlert(ToolString().FromResource(kStrNoMemory), ToolString().FromResource(kStrOk), ToolString(""),
                     ToolString(""));
  }
  if (error == kErrorNoMemory || error == kErrorCancelled) {
    // Closing the group with a failure takes its changes back.
    Host().SetStatusText(ToolString().FromResource(kStrReverting).Text(), 3, 1);
    undo.EndUndoGroup(error);
    Host().SetStatusText(ToolString().FromResource(kStrStatusBlank).Text(), 3, 1);
    return;
  }
  undo.EndUndoGroup(0);
}

void SelectBlendSource(BlendCommand& command) {
  const int32_t n = Host().CountSelectedObjects();
  if (n == 0) return;
  ObjectRef first = Host().GetMemberObject(kSelectionContainer, 0);
  if (n == 1 && HasBlendGroupTag(first) != 0) {
    if (Host().GetObjectKind(first) == kObjectGroup) first = Host().GetMemberObject(first, 0);
    ReadBlendGroupInfo(first, command.groupInfo);
    // A bound group is unbound when Apply finds Bind to path off.
    SetFlag(command.settings.flags, kBlendFlagUnbind, (command.groupInfo.flags & kBlendFlagUnbind) != 0);
    command.canStartBlend = 0;
    command.isBlendGroupSelected = 1;
    return;
  }
  SetFlag(command.settings.flags, kBlendFlagUnbind, false);
  command.canStartBlend = CanStartBlend();
}

uint8_t CanStartBlend() {
  const int32_t n = Host().CountSelectedObjects();
  if (n < 2) return 0;
  for (int32_t i = 0; i < n; ++i) {
    const ObjectRef object = Host().GetMemberObject(kSelectionContainer, i);
    if (IsBlendableKind(object) == 0 || Host().GetLinkedObject(object, kFieldGroup) != kNoObject) return 0;
  }
  return 1;
}

uint8_t IsBlendableKind(ObjectRef object) {
  const int32_t kind = Host().GetObjectKind(object);
  // Plug-in objects have no outline the blend can read here.
  return kind == kObjectText || kind == kObjectPlugin ? 0 : 1;
}

void ReadPaletteIntoCommand(DialogWindow* palette, BlendCommand& command) {
  uint32_t& flags = command.settings.flags;
  SetFlag(flags, kBlendFlagChoosePoints, IsOn(palette, kPointsItem));
  SetFlag(flags, kBlendFlagBindToPath, IsOn(palette, kBindItem));
  SetFlag(flags, kBlendFlagDynamic, IsOn(palette, kDynamicItem));
  command.settings.shapeCount = int32_t(Host().GetDialogItemValue(palette, kShapesItem) + 2.0);
}

void FillBlendPalette(DialogWindow* palette) {
  BlendToolData* data = ToolData();
  if (data == nullptr) return;
  const BlendSettings& settings = data->command.settings;
  Host().SetDialogItemValue(palette, kRainbowItem, settings.colourMode == kColourRainbow ? 1.0 : 0.0);
  ShowDirection(palette, settings);
  Host().SetDialogItemValue(palette, kShapesItem, double(settings.shapeCount - 2));
  Host().SetDialogItemValue(palette, kBindItem, (settings.flags & kBlendFlagBindToPath) != 0 ? 1.0 : 0.0);
  Host().SetDialogItemValue(palette, kPointsItem, (settings.flags & kBlendFlagChoosePoints) != 0 ? 1.0 : 0.0);
  Host().SetDialogItemValue(palette, kDynamicItem, (settings.flags & kBlendFlagDynamic) != 0 ? 1.0 : 0.0);
  if ((settings.flags & (kBlendFlagChoosePoints | kBlendFlagBindToPath)) != 0) {
    Host().DisableDialogItem(palette, kApplyItem);
  }
}

void RefreshBlendPalette(DialogWindow* palette) {
  BlendToolData* data = ToolData();
  if (data == nullptr) return;
  const BlendSettings& settings = data->command.settings;
  ShowDirection(palette, settings);
  Host().SetDialogItemValue(palette, kRainbowItem, settings.colourMode == kColourRainbow ? 1.0 : 0.0);
  const double bind = (settings.flags & kBlendFlagUnbind) != 0       ? 2.0
                      : (settings.flags & kBlendFlagBindToPath) != 0 ? 1.0
                                                                     : 0.0;
  Host().SetDialogItemValue(palette, kBindItem, bind);
  Host().SetDialogItemValue(palette, kPointsItem, (settings.flags & kBlendFlagChoosePoints) != 0 ? 1.0 : 0.0);
  Host().SetDialogItemValue(palette, kDynamicItem, (settings.flags & kBlendFlagDynamic) != 0 ? 1.0 : 0.0);
  Host().SetDialogItemValue(palette, kShapesItem, double(settings.shapeCount - 2));
}

void StoreLastApplied(const BlendSettings& settings) {
  if (BlendToolData* data = ToolData()) {
    data->lastApplied = LastApplied{settings.shapeCount, settings.colourMode, settings.wheelDirection, settings.flags};
  }
}

void* AddBlendListener() {
  ProcHandle handle = Host().NewProcHandle(Guarded<&OnBlendNotification>);
  Listener* listener = handle != nullptr ? Host().NewListener() : nullptr;
  bool subscribed = listener != nullptr && Host().SetListenerProc(listener, handle) == 0;
  for (uint32_t notice : kPaletteNotices) subscribed = subscribed && Host().ListenForMessage(notice, listener) != 0;
  if (subscribed) return listener;
  if (listener != nullptr) {
    for (uint32_t notice : kPaletteNotices) Host().StopListeningForMessage(notice, listener);
    Host().DisposeProcRecord(listener);
  }
  if (handle != nullptr) Host().DisposeProcHandle(handle);
  return nullptr;
}

void RemoveBlendListener(void*& slot) {
  auto* listener = static_cast<Listener*>(slot);
  if (listener == nullptr) return;
  for (uint32_t notice : kPaletteNotices) Host().StopListeningForMessage(notice, listener);
  if (ProcHandle handle = Host().GetListenerProc(listener)) Host().DisposeProcHandle(handle);
  Host().DisposeProcRecord(listener);
  slot = nullptr;
}

}  // namespace lm::morphsteps
