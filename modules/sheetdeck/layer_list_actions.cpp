#include "layer_list_actions.h"

#include <cstring>
#include <vector>

#include "layout_items.h"
#include "layout_queries.h"
#include "palette/item_chooser.h"
#include "palette/layer_duplicates.h"
#include "palette/palette_selection.h"
#include "sdk/action_replay.h"
#include "sdk/services/action_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

// Count, first references, further references, count of the further ones.
struct ListKeys {
  uint32_t count, first, further, furtherCount;
};
constexpr ListKeys kDuplicateKeys{29844, 29845, 29846, 29847};
constexpr ListKeys kShareKeys{29848, 29849, 29850, 29851};

MemBlock NewTargets(int32_t count) {
  MemBlock block = nullptr;
  if (count <= 0 || Host().NewMemBlock(&block, uint32_t(count) * sizeof(LayoutItem)) != 0) return nullptr;
  std::memset(block, 0, size_t(count) * sizeof(LayoutItem));
  return block;
}

}  // namespace

LayerListAction::LayerListAction(uint32_t actionId) : LayoutStep(actionId, 1) {}

LayerListAction::LayerListAction(uint32_t actionId, MemBlock given) : LayerListAction(actionId) {
  const int32_t count = given != nullptr ? int32_t(Host().GetBlockSize(given) / sizeof(LayoutItem)) : 0;
  targets = NewTargets(count);
  if (targets == nullptr) return;
  std::memcpy(targets, given, size_t(count) * sizeof(LayoutItem));
  targetCount = count;
}

LayerListAction::~LayerListAction() { FreeTargets(); }

void LayerListAction::FreeTargets() {
  if (targets != nullptr) Host().FreeMemBlock(targets);
  targets = nullptr;
  targetCount = 0;
}

void LayerListAction::OnResetParameters() { FreeTargets(); }

int32_t LayerListAction::OnWriteParameters(ActionDescriptor** holder) {
  const ListKeys& keys = Sharing() ? kShareKeys : kDuplicateKeys;
  const std::vector<PageRef> pages = TargetPages(targets);
  return WriteLayoutDescriptor(holder, [&](ActionWriter* writer) {
    ActionService& actions = StepActions();
    const int32_t count = int32_t(pages.size());
    int32_t status = actions.PutInteger(writer, keys.count, count);
    for (int32_t i = 0; i < count && status == 0; ++i)
      status = actions.PutItemReference(writer, i < kTargetsUnderFirstKey ? keys.first : keys.further, pages[i]);
    if (status == 0 && count > kTargetsUnderFirstKey)
      status = actions.PutInteger(writer, keys.furtherCount, count - kTargetsUnderFirstKey);
    return status;
  });
}

// A list is kept only when read whole: a failure frees what was read.
int32_t LayerListAction::OnReadParameters(ActionDescriptor* descriptor) {
  const ListKeys& keys = Sharing() ? kShareKeys : kDuplicateKeys;
  int32_t count = -1, read = 0;
  bool countDone = false;
  MemBlock block = nullptr;
  const int32_t status = ReadLayoutDescriptor(descriptor, {keys.count}, [&](ActionReader* reader, uint32_t key) {
    ActionService& actions = StepActions();
    if (count < 0) {
      if (key != keys.count || actions.ReadInteger(reader, &count) != 0 || count < 0) return -1;
      if (count == 0) return 0;
      block = NewTargets(count);
      return block != nullptr ? 0 : -108;
    }
    if (read < count) {
      if (key != keys.first && key != keys.further) return -1;
      int32_t page = 0;
      if (actions.ReadItemReference(reader, &page, 0, 0) != 0) return -1;
      if (page == -1 || Pages().GetPageIndex(page) == 0) return kStatusUnresolved;
      static_cast<LayoutItem*>(block)[read++].page = page;
      return 0;
    }
    int32_t further = 0;
    if (countDone || key != keys.furtherCount || actions.ReadInteger(reader, &further) != 0) return -1;
    countDone = true;
    return 0;
  });
  if (status != 0 || read != count) {
    if (block != nullptr) Host().FreeMemBlock(block);
    return status != 0 ? status : -1;
  }
  FreeTargets();
  targets = block;
  targetCount = count;
  return 0;
}

int32_t LayerListAction::OnRun() {
  if (targetCount <= 0 || targets == nullptr) return 0;
  const std::vector<LayerRef> layers{Pages().GetCurrentLayer()};
  return Sharing() ? ShareLayersOnto(layers, targets) : DuplicateLayersOnto(layers, targets);
}

int32_t LayerListAction::OnRunDialog() {
  FreeTargets();
  MemBlock chosen = nullptr;
  if (!ChooseTargetItems(kKindPage, &chosen)) return kActionDialogNothingDone;
  targets = chosen;
  targetCount = int32_t(Host().GetBlockSize(chosen) / sizeof(LayoutItem));
  return OnRun();
}

void RecordLayerList(bool share, MemBlock targets) {
  LayerListAction action(share ? kShareLayerActionId : kDuplicateLayerActionId, targets);
  action.Perform(kActionContextRecordOnly);
}

bool ReplayLayerListAction(uint32_t actionId, ActionDescriptor** holder, int32_t mode, int32_t* result) {
  if (actionId != kDuplicateLayerActionId && actionId != kShareLayerActionId) return false;
  LayerListAction action(actionId);
  *result = action.Replay(holder, mode);
  return true;
}

}  // namespace lm::sheetdeck
