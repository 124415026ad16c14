// The document's selected objects let go on layers of a palette's rows: the
// objects move on top of the first layer, or copies of them go on top of
// each layer; and the layer a page row takes them on.
#include <algorithm>
#include <vector>

#include "document_services.h"
#include "host/host.h"
#include "host/object_commands.h"
#include "page_service_parts.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/text_tool_messages.h"

namespace lm::host {
namespace {

// A layer that takes dropped objects: on its page, not locked, not a tool's own.
bool TakesObjects(const LayerDropTarget& target) {
  PageService& pages = *CurrentHost().services().page;
  const Page* page = Docs().FindPage(target.page);
  return target.layer > 0 && page != nullptr &&
         std::find(page->layers.begin(), page->layers.end(), target.layer) != page->layers.end() &&
         pages.GetLayerLocked(target.layer) == 0 && pages.IsLayerProtected(target.layer) == 0;
}

std::vector<ObjectRef> SelectedObjects() {
  SelectionService& selection = *CurrentHost().services().selection;
  std::vector<ObjectRef> objects;
  for (int32_t i = 1, count = selection.GetSelectionCount(); i <= count; ++i)
    objects.push_back(selection.GetSelectedObject(i));
  return objects;
}

int32_t Drop(const LayerDropTarget* targets, int32_t count, bool copies) {
  Host& host = CurrentHost();
  PageService& pages = *host.services().page;
  SelectionService& selection = *host.services().selection;
  UndoService& undo = *host.services().undo;
  const std::vector<ObjectRef> objects = SelectedObjects();
  std::vector<LayerDropTarget> takers;
  for (int32_t i = 0; targets != nullptr && i < count; ++i) {
    if (TakesObjects(targets[i])) takers.push_back(targets[i]);
  }
  // Moved objects can lie on one layer only.
  if (!copies && takers.size() > 1) takers.resize(1);
  if (objects.empty() || takers.empty()) return kResultRefused;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  std::vector<ObjectRef> placed;
  for (const LayerDropTarget& target : takers) {
    for (ObjectRef object : objects) {
      if (status != 0) break;
      ObjectRef dropped = object;
      if (copies) {
        dropped = host.procs().DuplicateObject(object);
        if (dropped == kNoObject) status = kResultOutOfMemory;
      } else {
        ObjectPosition from{};
        status = pages.GetObjectPosition(object, &from);
        if (status == 0) status = pages.RemoveObjectAt(&from);
      }
      const ObjectPosition top{target.layer, pages.GetObjectCount(target.layer) + 1, 0};
      if (status == 0) status = pages.InsertObjectAt(&top, dropped);
      if (status == 0) placed.push_back(dropped);
    }
  }
  // Dropped copies of linked text frames still name the originals' chain.
  if (status == 0 && copies && HoldsText(placed)) AskForChainCheck(TM_CHECK_TEXT_CHAINS_FROM_FIRST);
  if (status == 0) {
    selection.DeselectAll();
    for (ObjectRef object : placed) selection.SelectObject(object, nullptr, 0, 0);
    undo.SetUndoText(copies ? "Undo Drop Copies" : "Undo Drop", copies ? "Redo Drop Copies" : "Redo Drop");
  }
  return undo.EndUndoGroup(status);
}

int32_t DropSelectionOnLayers(const LayerDropTarget* targets, int32_t count, int32_t, int32_t) {
  return Drop(targets, count, false);
}

int32_t DropSelectionCopiesOnLayers(const LayerDropTarget* targets, int32_t count) {
  return Drop(targets, count, true);
}

LayerRef GetPageDropLayer(PageRef page) {
  PageService& pages = *CurrentHost().services().page;
  if (Docs().FindPage(page) == nullptr) return 0;
  if (page == pages.GetCurrentPage()) return pages.GetCurrentLayer();
  for (int32_t i = pages.GetLayerCount(page); i >= 1; --i) {
    const LayerRef layer = pages.GetLayerByIndex(page, i);
    if (TakesObjects({page, layer})) return layer;
  }
  return 0;
}

}  // namespace

void FillObjectDropOperations(PageService& table) { table.GetPageDropLayer = &GetPageDropLayer; }

void InstallObjectDropProcs(HostProcs& procs) {
  procs.DropSelectionOnLayers = &DropSelectionOnLayers;
  procs.DropSelectionCopiesOnLayers = &DropSelectionCopiesOnLayers;
}

}  // namespace lm::host
