#include "layout_actions.h"

#include <cstring>
#include <functional>

#include "grid_guide_actions.h"
#include "layer_actions.h"
#include "layer_list_actions.h"
#include "layer_steps.h"
#include "layout_go_to.h"
#include "layout_ids.h"
#include "layout_insert.h"
#include "layout_menus.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "layout_visibility.h"
#include "move_copy_actions.h"
#include "object_visibility_action.h"
#include "page_options.h"
#include "palette/delete_selection.h"
#include "palette/master_links.h"
#include "sdk/filter_records.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"
#include "structure_actions.h"

namespace lm::sheetdeck {

ActionService& StepActions() { return *Services().action; }

namespace {

enum class Target : uint8_t { kLayerLock, kPageLock, kLayerPrintable, kPagePrintable, kLayerColor };

// The flag classes: id, descriptor key, default value, undo and redo texts.
struct FlagClass {
  uint32_t id;
  uint32_t key;
  int32_t byDefault;
  int32_t undoText;
  int32_t redoText;
  Target target;
};

constexpr FlagClass kFlagClasses[] = {
    {kSetLayerLockActionId, 29802, 0, kStrUndoLayerLock, kStrRedoLayerLock, Target::kLayerLock},
    {kSetPageLockActionId, 29803, 0, kStrUndoPageLock, kStrRedoPageLock, Target::kPageLock},
    {kSetLayerPrintabilityActionId, 29804, 1, kStrUndoLayerPrintability, kStrRedoLayerPrintability,
     Target::kLayerPrintable},
    {kSetPagePrintabilityActionId, 29805, 1, kStrUndoPagePrintability, kStrRedoPagePrintability,
     Target::kPagePrintable},
    {kSetLayerColorOverrideActionId, 29806, 0, kStrUndoLayerColorOverride, kStrRedoLayerColorOverride,
     Target::kLayerColor},
};

const FlagClass* FindFlagClass(uint32_t id) {
  for (const FlagClass& entry : kFlagClasses) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

bool IsCommandClass(uint32_t id) {
  return (id >= kGoToNextItemActionId && id <= kActivatePreviousLayerActionId) || id == kDeleteLayerActionId ||
         id == kDeletePageActionId || id == kLinkMasterActionId || id == kUnlinkMasterActionId;
}

// Deleting the current layer or page as one undo step with the class's texts.
int32_t DeleteCurrent(bool page) {
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  PageService& pages = Pages();
  status = page ? DeletePageItem(pages.GetCurrentPage())
                : DeleteLayerFromPage(pages.GetCurrentPage(), pages.GetCurrentLayer(), true);
  if (status == 0 && !page) Services().document->RedrawDocument();
  if (status == 0) {
    status = page ? SetUndoTexts(ModuleText(kStrUndoDeletePageStep), ModuleText(kStrRedoDeletePageStep))
                  : SetUndoTexts(ModuleText(kStrUndoDeleteLayerStep), ModuleText(kStrRedoDeleteLayerStep));
  }
  return undo.EndUndoGroup(status);
}

bool SomeLayerUnlocked(PageRef page) {
  const int32_t count = Pages().GetLayerCount(page);
  for (int32_t i = 1; i <= count; ++i) {
    if (Pages().GetLayerLocked(Pages().GetLayerByIndex(page, i)) == 0) return true;
  }
  return false;
}

// A replayed override is black: the step keeps whether the layer has one,
// not its colour.
int32_t ChangeLayerColorOverride(LayerRef layer, int32_t on) {
  int32_t present = 0;
  ColorRecord color{};
  Pages().GetLayerColor(layer, &present, &color);
  if ((present != 0) == (on != 0)) return 0;
  int32_t status = 0;
  if (on != 0) {
    const RGBColor16 black{0, 0, 0};
    Host().SetColorRGB(&black, &color);
    status = Pages().ChangeLayerColor(layer, &color);
  } else {
    status = Pages().ChangeLayerColor(layer, nullptr);
  }
  if (status == 0) Services().document->RedrawDocument();
  return status;
}

int32_t ChangeCurrent(Target target, int32_t value) {
  const PageRef page = Pages().GetCurrentPage();
  const LayerRef layer = Pages().GetCurrentLayer();
  switch (target) {
    case Target::kLayerLock: return SetLayerLocked(layer, value);
    case Target::kPageLock: return SetPageLocked(page, value, 0);
    case Target::kLayerPrintable: return SetLayerPrintable(page, layer, value, nullptr);
    case Target::kPagePrintable: return SetPagePrintable(page, value, nullptr);
    case Target::kLayerColor: return ChangeLayerColorOverride(layer, value);
  }
  return 0;
}

void Do(uint32_t id, int32_t value, int32_t context) {
  FlagAction action(id, value);
  action.Perform(context);
}

}  // namespace

int32_t ReadLayoutDescriptor(ActionDescriptor* descriptor, std::initializer_list<uint32_t> required,
                             const std::function<int32_t(ActionReader*, uint32_t)>& readItem) {
  ActionService& actions = StepActions();
  uint32_t keys[kMaxRequiredKeys + 2] = {kKeyStandard};
  size_t n = 1;
  for (uint32_t key : required) {
    if (n <= kMaxRequiredKeys) keys[n++] = key;
  }
  ActionReader* reader = actions.OpenReader(descriptor, keys);
  if (reader == nullptr) return 0;
  uint32_t key = 0, type = 0;
  int32_t status = -1;
  int32_t standard = 0;
  if (actions.GetNextKey(reader, &key, &type) != 0 && key == kKeyStandard)
    status = actions.ReadInteger(reader, &standard) != 0 ? -1 : 0;
  while (status == 0 && actions.GetNextKey(reader, &key, &type) != 0) status = readItem(reader, key);
  status = actions.CloseReader(status, reader);
  for (const uint32_t* walk = keys; status == 0 && *walk != 0; ++walk) {
    if (*walk != kTypeNull) status = -1;
  }
  return status;
}

int32_t WriteLayoutDescriptor(ActionDescriptor** holder, const std::function<int32_t(ActionWriter*)>& writeItems) {
  ActionService& actions = StepActions();
  ActionWriter* writer = actions.NewWriter();
  if (writer == nullptr) return -1;
  int32_t status = actions.PutInteger(writer, kKeyStandard, kStandardValue);
  if (status == 0) status = writeItems(writer);
  return actions.CloseWriter(status, writer, holder);
}

FlagAction::FlagAction(uint32_t actionId) : ModuleAction(kLayoutOwner, actionId, 0, 0) {
  firstStringId = kLayoutActionUndoText;
  secondStringId = kLayoutActionRedoText;
  OnResetParameters();
}

FlagAction::FlagAction(uint32_t actionId, int32_t given) : FlagAction(actionId) { value = given != 0 ? 1 : 0; }

void FlagAction::OnResetParameters() {
  const FlagClass* entry = FindFlagClass(actionId);
  value = entry != nullptr ? entry->byDefault : 0;
}

int32_t FlagAction::OnWriteParameters(ActionDescriptor** holder) {
  const FlagClass* entry = FindFlagClass(actionId);
  if (entry == nullptr) return -1;
  return WriteLayoutDescriptor(
      holder, [&](ActionWriter* writer) { return StepActions().PutBoolean(writer, entry->key, value != 0 ? 1 : 0); });
}

int32_t FlagAction::OnReadParameters(ActionDescriptor* descriptor) {
  const FlagClass* entry = FindFlagClass(actionId);
  if (entry == nullptr) return -1;
  int32_t read = value;
  const int32_t status = ReadLayoutDescriptor(descriptor, {entry->key}, [&](ActionReader* reader, uint32_t key) {
    uint8_t flag = 0;
    if (key != entry->key || StepActions().ReadBoolean(reader, &flag) != 0) return -1;
    read = flag != 0 ? 1 : 0;
    return 0;
  });
  if (status == 0) value = read;
  return status;
}

int32_t FlagAction::OnCanRun() {
  const FlagClass* entry = FindFlagClass(actionId);
  if (entry == nullptr) return 0;
  switch (entry->target) {
    // Nothing is locked while objects are edited in place.
    case Target::kLayerLock:
    case Target::kPageLock: return Host().IsInEditSession() == 0 ? 1 : 0;
    case Target::kLayerPrintable: return Pages().GetLayerLocked(Pages().GetCurrentLayer()) == 0 ? 1 : 0;
    case Target::kPagePrintable: return SomeLayerUnlocked(Pages().GetCurrentPage()) ? 1 : 0;
    case Target::kLayerColor: {
      const LayerRef layer = Pages().GetCurrentLayer();
      return Pages().GetLayerLocked(layer) != 0 && Pages().IsLayerRestricted(layer) == 0 ? 0 : 1;
    }
    default: return 1;
  }
}

int32_t FlagAction::OnRun() {
  const FlagClass* entry = FindFlagClass(actionId);
  if (entry == nullptr) return -1;
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  status = ChangeCurrent(entry->target, value);
  if (status == 0) status = SetUndoTexts(ModuleText(entry->undoText), ModuleText(entry->redoText));
  return undo.EndUndoGroup(status);
}

CommandAction::CommandAction(uint32_t actionId) : ModuleAction(kLayoutOwner, actionId, 0, 0) {
  firstStringId = kLayoutActionUndoText;
  secondStringId = kLayoutActionRedoText;
}

int32_t CommandAction::OnCanRun() {
  if (actionId == kLinkMasterActionId || actionId == kUnlinkMasterActionId) {
    const PageRef page = Pages().GetCurrentPage();
    int32_t linked = 0;
    Pages().GetLinkedItem(page, kLinkMaster, &linked);
    return Services().document->GetLayoutType() != kLayoutSheets && Pages().GetPageFlag(page) == 0 &&
                   (linked != 0) == (actionId == kUnlinkMasterActionId)
               ? 1
               : 0;
  }
  if (actionId != kDeletePageActionId) return 1;
  const PageRef page = Pages().GetCurrentPage();
  return !AreAllLayersLocked(page) && !IsMasterPage(page) && Pages().CountItems(kItemListFollowers) > 1 ? 1 : 0;
}

int32_t CommandAction::OnRun() {
  switch (actionId) {
    case kDeleteLayerActionId: return DeleteCurrent(false);
    case kDeletePageActionId: return DeleteCurrent(true);
    case kLinkMasterActionId: return LinkMaster(Pages().GetCurrentPage());
    case kUnlinkMasterActionId: return UnlinkMaster(Pages().GetCurrentPage());
    case kGoToNextItemActionId: GoToNextPageItem(); break;
    case kGoToPreviousItemActionId: GoToPreviousPageItem(); break;
    case kHideOtherLayersActionId: HideOtherLayers(); break;
    case kShowOtherLayersActionId: ShowOtherLayers(); break;
    case kActivateNextLayerActionId: ActivateNextLayer(); break;
    case kActivatePreviousLayerActionId: ActivatePreviousLayer(); break;
    default: break;
  }
  return 0;
}

void RecordLayerLock(LayerRef layer, int32_t locked) {
  if (layer == Pages().GetCurrentLayer()) Do(kSetLayerLockActionId, locked, kActionContextRecordOnly);
}

void RecordLayerColorOverride(LayerRef layer, int32_t on) {
  if (layer == Pages().GetCurrentLayer()) Do(kSetLayerColorOverrideActionId, on, kActionContextRecordOnly);
}

void RecordPageLock(PageRef page, int32_t locked) {
  if (page == Pages().GetCurrentPage()) Do(kSetPageLockActionId, locked, kActionContextRecordOnly);
}

void RecordLayerPrintability(PageRef page, LayerRef layer, int32_t printable) {
  if (page == Pages().GetCurrentPage() && layer == Pages().GetCurrentLayer())
    Do(kSetLayerPrintabilityActionId, printable, kActionContextRecordOnly);
}

void RecordPagePrintability(PageRef page, int32_t printable) {
  if (page == Pages().GetCurrentPage()) Do(kSetPagePrintabilityActionId, printable, kActionContextRecordOnly);
}

void RecordCommandStep(uint32_t actionId) {
  CommandAction action(actionId);
  action.Perform(kActionContextRecordOnly);
}

int32_t ReplayLayoutAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode) {
  if (actionId - kFirstLayoutActionId >= kLayoutActionCount) return -1;
  if (FindFlagClass(actionId) != nullptr) {
    FlagAction action(actionId);
    return action.Replay(holder, mode);
  }
  if (IsCommandClass(actionId)) {
    CommandAction action(actionId);
    return action.Replay(holder, mode);
  }
  int32_t result = 0;
  if (ReplayStructureAction(actionId, holder, mode, &result)) return result;
  if (ReplayLayerAction(actionId, holder, mode, &result)) return result;
  if (ReplayLayerListAction(actionId, holder, mode, &result)) return result;
  if (ReplayGridLayerAction(actionId, holder, mode, &result)) return result;
  if (ReplayObjectVisibilityAction(actionId, holder, mode, &result)) return result;
  if (ReplayGoToAction(actionId, holder, mode, &result)) return result;
  if (ReplayInsertAction(actionId, holder, mode, &result)) return result;
  if (ReplayPageOptionsAction(actionId, holder, mode, &result)) return result;
  if (ReplayMoveCopyAction(actionId, holder, mode, &result)) return result;
  return kFilterNotAvailable;
}

void PerformLayoutAction(uint32_t actionId, const void* data, uint32_t size, int32_t context) {
  // Deleting takes the context alone, whatever the data.
  if (actionId == kDeleteLayerActionId || actionId == kDeletePageActionId) {
    CommandAction action(actionId);
    action.Perform(context);
    return;
  }
  if (data == nullptr) return;
  if (actionId == kSetObjectVisibilityActionId && size == sizeof(int32_t)) {
    int32_t visible = 0;
    std::memcpy(&visible, data, sizeof visible);
    DoObjectVisibility(visible, context);
    return;
  }
  if (PerformMoveCopyAction(actionId, data, size, context)) return;
  if (actionId == kAddItemActionId && size == sizeof(int32_t) + kPageNameSize) {
    DoAddItem(data, context);
    return;
  }
  // The colour override is recorded and replayed, never performed from data.
  if (FindFlagClass(actionId) == nullptr || actionId == kSetLayerColorOverrideActionId || data == nullptr ||
      size != sizeof(int32_t))
    return;
  int32_t value = 0;
  std::memcpy(&value, data, sizeof value);
  Do(actionId, value, context);
}

}  // namespace lm::sheetdeck
