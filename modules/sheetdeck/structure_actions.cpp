#include "structure_actions.h"

#include <cstdio>
#include <cstring>

#include "layer_copies.h"
#include "layer_merge.h"
#include "layout_actions.h"
#include "layout_ids.h"
#include "layout_new_items.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "sdk/action_replay.h"
#include "sdk/services/action_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {}  // namespace

DeleteItemsAction::DeleteItemsAction() : LayoutStep(kDeleteItemsActionId, 1) { OnResetParameters(); }

DeleteItemsAction::DeleteItemsAction(const DeleteRange& given) : LayoutStep(kDeleteItemsActionId, 1), range(given) {}

void DeleteItemsAction::OnResetParameters() { range = GetDefaultDeleteRange(); }

int32_t DeleteItemsAction::OnWriteParameters(ActionDescriptor** holder) {
  return WriteLayoutDescriptor(holder, [&](ActionWriter* writer) {
    int32_t status = StepActions().PutInteger(writer, kKeyDeleteFirst, range.first);
    if (status == 0) status = StepActions().PutInteger(writer, kKeyDeleteLast, range.last);
    return status;
  });
}

int32_t DeleteItemsAction::OnReadParameters(ActionDescriptor* descriptor) {
  DeleteRange read = range;
  const int32_t status =
      ReadLayoutDescriptor(descriptor, {kKeyDeleteFirst, kKeyDeleteLast}, [&](ActionReader* reader, uint32_t key) {
        if (key == kKeyDeleteFirst) return StepActions().ReadInteger(reader, &read.first) == 0 ? 0 : -1;
        if (key == kKeyDeleteLast) return StepActions().ReadInteger(reader, &read.last) == 0 ? 0 : -1;
        return -1;
      });
  if (status == 0) range = read;
  return status;
}

int32_t DeleteItemsAction::OnRun() { return DeletePageRange(range); }

int32_t DeleteItemsAction::OnRunDialog() {
  return RunDeleteItemsDialog(&range) != 0 ? OnRun() : kActionDialogNothingDone;
}

MergeLayersAction::MergeLayersAction() : LayoutStep(kMergeLayersActionId, 0) {}

MergeLayersAction::MergeLayersAction(PageRef page, LayerRef layer) : MergeLayersAction() {
  targetPage = page;
  targetLayer = layer;
}

void MergeLayersAction::OnResetParameters() {
  targetPage = 0;
  targetLayer = 0;
}

int32_t MergeLayersAction::OnWriteParameters(ActionDescriptor** holder) {
  return WriteLayoutDescriptor(holder, [&](ActionWriter* writer) {
    return StepActions().PutLayerReference(writer, kKeyMergeTarget, targetPage, targetLayer);
  });
}

int32_t MergeLayersAction::OnReadParameters(ActionDescriptor* descriptor) {
  int32_t page = targetPage, layer = targetLayer;
  const int32_t status = ReadLayoutDescriptor(descriptor, {kKeyMergeTarget}, [&](ActionReader* reader, uint32_t key) {
    if (key != kKeyMergeTarget || StepActions().ReadLayerReference(reader, &page, &layer, 0, 0, 0) != 0) return -1;
    // A page or layer the document no longer has, or no longer together.
    const bool gone = page == -1 || layer == -1 || Pages().GetPageIndex(page) == 0 || !PageHasLayer(page, layer);
    return gone ? kStatusUnresolved : 0;
  });
  if (status == 0) {
    targetPage = page;
    targetLayer = layer;
  }
  return status;
}

// The host asks before the recorded target is read: only the current layer,
// the one that would go, is judged here; the merge itself refuses a target
// it may not use.
int32_t MergeLayersAction::OnCanRun() {
  return CanMergeSource(Pages().GetCurrentPage(), Pages().GetCurrentLayer()) ? 1 : 0;
}

int32_t MergeLayersAction::OnRun() {
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  LayerRef removed = 0;
  status = MergeLayers(targetPage, targetLayer, Pages().GetCurrentPage(), Pages().GetCurrentLayer(), &removed);
  if (status == 0) status = SetUndoTexts(ModuleText(kStrUndoMergeLayersStep), ModuleText(kStrRedoMergeLayersStep));
  return undo.EndUndoGroup(status);
}

AddItemAction::AddItemAction() : LayoutStep(kAddItemActionId, 1) {}

AddItemAction::AddItemAction(bool useDefault, const char* given) : AddItemAction() {
  useDefaultName = useDefault || given == nullptr ? 1 : 0;
  if (useDefaultName == 0) std::snprintf(name, sizeof name, "%s", given);
}

void AddItemAction::OnResetParameters() {
  useDefaultName = 1;
  name[0] = '\0';
}

int32_t AddItemAction::OnWriteParameters(ActionDescriptor** holder) {
  return WriteLayoutDescriptor(holder, [&](ActionWriter* writer) {
    int32_t status = StepActions().PutBoolean(writer, kKeyUseDefaultName, uint8_t(useDefaultName));
    if (status == 0 && useDefaultName == 0) status = StepActions().PutText(writer, kKeyItemName, name);
    return status;
  });
}

int32_t AddItemAction::OnReadParameters(ActionDescriptor* descriptor) {
  uint8_t useDefault = uint8_t(useDefaultName);
  char read[kPageNameSize] = {};
  std::memcpy(read, name, sizeof read);
  const int32_t status =
      ReadLayoutDescriptor(descriptor, {kKeyUseDefaultName}, [&](ActionReader* reader, uint32_t key) {
        if (key == kKeyUseDefaultName) return StepActions().ReadBoolean(reader, &useDefault) == 0 ? 0 : -1;
        if (key == kKeyItemName) return StepActions().ReadText(reader, kPageNameSize - 1, read) == 0 ? 0 : -1;
        return -1;
      });
  if (status == 0) {
    useDefaultName = useDefault != 0 ? 1 : 0;
    std::memcpy(name, read, sizeof name);
  }
  return status;
}

// The record a step stands for: the default name of the document as it is
// now, or the recorded one.
NewItemRecord AddItemAction::Record(char (&defaultName)[kPageNameSize]) const {
  DocumentService& document = *Services().document;
  DefaultItemName(document.GetLayoutType(), document.IsAnimationDocument(), defaultName, kPageNameSize);
  NewItemRecord record{};
  std::memcpy(record.name, useDefaultName != 0 ? defaultName : name, sizeof record.name);
  return record;
}

int32_t AddItemAction::OnRun() {
  char defaultName[kPageNameSize] = {};
  const NewItemRecord record = Record(defaultName);
  return AddPageItem(record, defaultName);
}

int32_t AddItemAction::OnRunDialog() {
  char defaultName[kPageNameSize] = {};
  NewItemRecord record = Record(defaultName);
  if (ShowNewItemDialog(&record) == 0) return kActionDialogNothingDone;
  useDefaultName = std::strcmp(record.name, defaultName) == 0 ? 1 : 0;
  std::memcpy(name, useDefaultName != 0 ? "" : record.name, useDefaultName != 0 ? 1 : sizeof name);
  return OnRun();
}

UnshareLayerAction::UnshareLayerAction(int32_t all)
    : LayoutStep(kUnshareLayerActionId, 1), allInstances(all != 0 ? 1 : 0) {}

void UnshareLayerAction::OnResetParameters() { allInstances = 1; }

int32_t UnshareLayerAction::OnWriteParameters(ActionDescriptor** holder) {
  return WriteLayoutDescriptor(holder, [&](ActionWriter* writer) {
    return StepActions().PutBoolean(writer, kKeyUnshareAll, uint8_t(allInstances));
  });
}

int32_t UnshareLayerAction::OnReadParameters(ActionDescriptor* descriptor) {
  uint8_t all = uint8_t(allInstances);
  const int32_t status = ReadLayoutDescriptor(descriptor, {kKeyUnshareAll}, [&](ActionReader* reader, uint32_t key) {
    return key == kKeyUnshareAll && StepActions().ReadBoolean(reader, &all) == 0 ? 0 : -1;
  });
  if (status == 0) allInstances = all != 0 ? 1 : 0;
  return status;
}

int32_t UnshareLayerAction::OnCanRun() {
  const LayerRef layer = Pages().GetCurrentLayer();
  return Pages().GetLayerInstanceCount(layer) > 1 && Pages().IsLayerShared(layer) == 0 ? 1 : 0;
}

// The un-share operations report no status.
int32_t UnshareLayerAction::OnRun() {
  if (allInstances != 0) {
    UnshareLayerEverywhere(Pages().GetCurrentLayer());
  } else {
    UnshareLayerOnPage(Pages().GetCurrentPage(), Pages().GetCurrentLayer());
  }
  return 0;
}

int32_t UnshareLayerAction::OnRunDialog() {
  allInstances = AskUnshareEverywhere() ? 1 : 0;
  return OnRun();
}

bool ReplayStructureAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode, int32_t* result) {
  switch (actionId) {
    case kDeleteItemsActionId: {
      DeleteItemsAction action;
      *result = action.Replay(holder, mode);
      return true;
    }
    case kAddItemActionId: {
      AddItemAction action;
      *result = action.Replay(holder, mode);
      return true;
    }
    case kUnshareLayerActionId: {
      UnshareLayerAction action;
      *result = action.Replay(holder, mode);
      return true;
    }
    case kMergeLayersActionId: {
      MergeLayersAction action;
      *result = action.Replay(holder, mode);
      return true;
    }
    default: return false;
  }
}

void DoAddItem(const void* data, int32_t context) {
  int32_t useDefault = 0;
  std::memcpy(&useDefault, data, sizeof useDefault);
  char name[kPageNameSize] = {};
  // The recorded step's bytes: the flag, then the name.
  std::memcpy(name, static_cast<const char*>(data) + sizeof useDefault, sizeof name - 1);
  AddItemAction action(useDefault != 0, name);
  action.Perform(context);
}

void RecordDeleteItems(int32_t first, int32_t last) {
  DeleteItemsAction action(DeleteRange{first, last});
  action.Perform(kActionContextRecordOnly);
}

void RecordAddItem(bool useDefaultName, const char* name) {
  AddItemAction action(useDefaultName, name);
  action.Perform(kActionContextRecordOnly);
}

void RecordUnshareLayer(int32_t allInstances) {
  UnshareLayerAction action(allInstances);
  action.Perform(kActionContextRecordOnly);
}

void RecordMergeLayers(PageRef targetPage, LayerRef targetLayer) {
  MergeLayersAction action(targetPage, targetLayer);
  action.Perform(kActionContextRecordOnly);
}

}  // namespace lm::sheetdeck
