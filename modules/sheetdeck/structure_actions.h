// The recorded steps of the structure commands: deleting a range of pages
// and merging the current layer into another.
#pragma once

#include <cstdint>

#include "layout_actions.h"
#include "layout_deletion.h"
#include "layout_new_items.h"
#include "layout_queries.h"
#include "sdk/sdk.h"
#include "shell/module_action.h"

namespace lm::sheetdeck {

inline constexpr uint32_t kAddItemActionId = 26357;
inline constexpr uint32_t kUnshareLayerActionId = 26363;
inline constexpr uint32_t kMergeLayersActionId = 26366;
inline constexpr uint32_t kDeleteItemsActionId = 26371;
inline constexpr uint32_t kKeyUseDefaultName = 29825;
inline constexpr uint32_t kKeyItemName = 29826;
inline constexpr uint32_t kKeyUnshareAll = 29852;
inline constexpr uint32_t kKeyMergeTarget = 29853;
inline constexpr uint32_t kKeyDeleteFirst = 29856;
inline constexpr uint32_t kKeyDeleteLast = 29857;

// Deletes its range of pages; its dialog is the Delete command's.
class DeleteItemsAction : public LayoutStep {
 public:
  DeleteItemsAction();
  explicit DeleteItemsAction(const DeleteRange& range);
  DeleteRange range;

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnRun() override;
  int32_t OnRunDialog() override;
};

// Merges the current layer of the current page into its target layer.
class MergeLayersAction : public LayoutStep {
 public:
  MergeLayersAction();
  MergeLayersAction(PageRef page, LayerRef layer);
  PageRef targetPage = 0;
  LayerRef targetLayer = 0;

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnCanRun() override;
  int32_t OnRun() override;
};

// Adds a page-level item at the end, named as recorded or, recorded with
// the default name, with the default name where it is replayed.
class AddItemAction : public LayoutStep {
 public:
  AddItemAction();
  AddItemAction(bool useDefaultName, const char* name);
  int32_t useDefaultName = 1;
  char name[kPageNameSize] = {};

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnRun() override;
  int32_t OnRunDialog() override;

 private:
  NewItemRecord Record(char (&defaultName)[kPageNameSize]) const;
};

// Un-shares the current layer on the current page or on every page.
class UnshareLayerAction : public LayoutStep {
 public:
  explicit UnshareLayerAction(int32_t allInstances = 1);
  int32_t allInstances = 1;

 protected:
  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  void OnResetParameters() override;
  int32_t OnCanRun() override;
  int32_t OnRun() override;
  int32_t OnRunDialog() override;
};

// Performs AddItemAction from its stored data: a 32-bit use-default-name
// flag, then the kPageNameSize-byte name.
void DoAddItem(const void* data, int32_t context);

// TM_ACTION_PLAY of these classes: true with `*result` for one of their ids.
bool ReplayStructureAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode, int32_t* result);

}  // namespace lm::sheetdeck
