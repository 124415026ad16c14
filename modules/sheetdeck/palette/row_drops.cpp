#include "palette/row_drops.h"

#include <algorithm>
#include <vector>

#include "layer_copies.h"
#include "layout_ids.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "move_copy_actions.h"
#include "palette/palette_selection.h"
#include "palette/palette_state.h"
#include "palettekit/list_geometry.h"
#include "sdk/messages.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/status_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr int32_t kCursorNoDrop = 5040;

// The selected items of the window, taken before anything moves: a move
// that reorders the document or the selection never walks a list it changed.
std::vector<LayoutItem> SelectedItems(DialogWindow* dialog) {
  std::vector<LayoutItem> items;
  for (int32_t n = 1, count = SelectionCount(dialog); n <= count; ++n) {
    LayoutItem item{};
    GetSelectedItem(dialog, n, &item);
    items.push_back(item);
  }
  return items;
}

}  // namespace

uint32_t GetDropMode(DialogWindow* dialog, uint32_t bits) {
  const bool copy = palettekit::GetHostGlobalFlag() != 0;
  const bool alt = Host().IsAltKeyDown() != 0;
  if (copy && !alt) return (bits & kCanCopy) != 0 ? kDropCopy : kDropNone;
  if (alt && !copy) return (bits & kCanShare) != 0 ? kDropShare : kDropNone;
  if ((bits & kCanMove) != 0) return kDropMove;
  if ((bits & kCanCopy) != 0) return OnlyObjectsSelected(dialog) ? kDropNone : kDropCopy;
  return kDropNone;
}

int32_t DropCursor(const LayoutItem& target, uint32_t mode) {
  if ((mode & kDropCopy) != 0) return kCursorCopy;
  if ((mode & kDropMove) != 0) return kCursorMove;
  if ((mode & kDropShare) != 0) return kCursorOperation;
  if (target.page == 0 && target.layer == 0 && target.object == 0) return kCursorRefused;
  return kCursorNoDrop;
}

void SetDropCursor(const LayoutItem& target, uint32_t mode) { Host().SetStandardCursor(DropCursor(target, mode)); }

int32_t MoveLayerBetweenPages(LayerRef layer, PageRef from, PageRef to, int32_t index) {
  PageService& pages = Pages();
  const bool fromMaster = pages.GetPageFlag(from) != 0, toMaster = pages.GetPageFlag(to) != 0;
  if (fromMaster == toMaster) return pages.MoveLayer(from, layer, to, index);
  const int32_t locked = pages.GetLayerLocked(layer);
  const int32_t visible = pages.GetLayerVisible(from, layer);
  const int32_t printable = pages.GetLayerPrintable(from, layer);
  int32_t status = 0;
  const int32_t followers = pages.CountItems(kItemListFollowers);
  if (fromMaster) {
    // Off the master and every page showing it; onto the one page only.
    const bool linked = HasMasterLink(to);
    if (!linked) status = pages.AddLayerToPage(to, layer, index);
    if (status == 0) status = pages.RemoveLayer(from, layer);
    for (int32_t i = 1; status == 0 && i <= followers; ++i) {
      const PageRef other = pages.GetItem(kItemListFollowers, i);
      if (other != to && HasMasterLink(other) && PageHasLayer(other, layer)) status = pages.RemoveLayer(other, layer);
    }
    if (status == 0) status = pages.SetLayerEditable(layer, 0);
    if (status == 0 && linked) status = pages.MoveLayer(to, layer, to, index - 1);
  } else {
    // Onto the master, and so onto every page showing it, at the same place.
    status = pages.SetLayerEditable(layer, pages.GetPageFlag(to));
    if (status == 0) status = pages.AddLayerToPage(to, layer, index);
    if (status == 0) status = pages.RemoveLayer(from, layer);
    for (int32_t i = 1; status == 0 && i <= followers; ++i) {
      const PageRef other = pages.GetItem(kItemListFollowers, i);
      if (HasMasterLink(other) && !PageHasLayer(other, layer)) status = pages.AddLayerToPage(other, layer, index);
    }
  }
  if (status == 0) status = pages.SetLayerLocked(layer, locked);
  if (status == 0) status = pages.SetLayerVisible(to, layer, visible);
  if (status == 0) status = pages.SetLayerPrintable(to, layer, printable);
  return status;
}

int32_t MoveSelectedLayers(DialogWindow* dialog, PageRef target, int32_t index) {
  if (SelectionCount(dialog) == 0 || !OnlyLayersSelected(dialog)) return 0;
  PageService& pages = Pages();
  const std::vector<LayoutItem> items = SelectedItems(dialog);
  const LayoutItem first = items.front();
  const int32_t firstIndex = GetLayerIndexOnPage(first.page, first.layer);
  int32_t at = index;
  int32_t status = 0;
  bool moved = false;
  for (const LayoutItem& item : items) {
    if (status != 0) break;
    const int32_t was = GetLayerIndexOnPage(item.page, item.layer);
    if (item.page == target && was == at) continue;  // already there: stays selected
    status = MoveLayerBetweenPages(item.layer, item.page, target, at);
    if (status != 0) break;
    int32_t linked = pages.GetPageFlag(item.page);
    if (linked != 0) pages.GetLinkedItem(target, kLinkMaster, &linked);
    if (was < index && (target == first.page || target == first.contextPage || linked != 0)) --at;
    moved = true;
    DeselectItemAndRedraw(dialog, item);
    if (first.page == target) {
      int32_t selected = 0;
      SelectItemAtEnd(dialog, {target, item.layer, item.contextPage, item.object}, &selected);
    }
  }
  if (!moved || status != 0) return status;
  FinishDrawingTool();
  status = Services().selection->DeselectAll();
  if (status == 0 && first.page != target) {
    // The page the layers left keeps a current layer near where they were.
    const int32_t count = pages.GetLayerCount(first.page);
    const LayerRef near = pages.GetLayerByIndex(first.page, std::min(firstIndex, count));
    if (pages.GetCurrentPage() != first.page) status = pages.GoToPage(first.page);
    if (status == 0 && near > 0 && near != pages.GetCurrentLayer()) status = pages.SetCurrentLayer(near);
  }
  if (status == 0) {
    RecordMoveLayer(false, target, at, first.page);
    Services().status->RefreshStatus();
  }
  return status;
}

int32_t MoveSelectedObjects(DialogWindow* dialog, PageRef page, LayerRef layer, int32_t index) {
  if (SelectionCount(dialog) == 0 || !OnlyObjectsSelected(dialog)) return 0;
  PageService& pages = Pages();
  const std::vector<LayoutItem> items = SelectedItems(dialog);
  const LayoutItem first = items.front();
  int32_t firstIndex = 0;
  if (pages.FindObjectIndex(first.layer, first.object, &firstIndex) == 0) return -1;
  if (layer == first.layer && index == firstIndex) return 0;
  ObjectPosition to{layer, index, 0};
  int32_t status = Services().selection->DeselectAll();
  FinishDrawingTool();
  const bool documentObjects = GetClickTrackerMode(dialog) == kTrackDocumentObjects;
  if (status == 0 && documentObjects) {
    if (pages.GetCurrentPage() != page) status = pages.GoToPage(page);
    if (status == 0 && pages.GetCurrentLayer() != layer) status = pages.SetCurrentLayer(layer);
  }
  for (const LayoutItem& item : items) {
    if (status != 0) break;
    int32_t at = 0;
    if (pages.FindObjectIndex(item.layer, item.object, &at) == 0) {
      status = -1;
      break;
    }
    const ObjectPosition from{item.layer, at, 0};
    status = pages.RemoveObjectAt(&from);
    DeselectItemAndRedraw(dialog, item);
    if (status == 0) status = pages.InsertObjectAt(&to, item.object);
    if (status == 0 && documentObjects && Services().selection->SelectObject(item.object, nullptr, 0, 1) == 0) {
      int32_t selected = 0;
      SelectItemAtEnd(dialog, {page, layer, item.contextPage, item.object}, &selected);
    }
    if (layer == first.layer && firstIndex < index) --to.index;
  }
  if (status == 0) Services().status->RefreshStatus();
  return status;
}

int32_t CopySelectedLayers(DialogWindow* dialog, int32_t targetRow, bool upper) {
  if (SelectionCount(dialog) == 0) return 0;
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  std::vector<LayerRef> layers;
  for (const LayoutItem& item : SelectedItems(dialog)) {
    if (item.layer != 0) layers.push_back(item.layer);
  }
  const LayoutItem target = GetRow(dialog, targetRow).item;
  int32_t position = target.layer == 0 ? Pages().GetLayerCount(target.page) + 1
                                       : GetLayerIndexOnPage(target.page, target.layer) + (upper ? 1 : 0);
  std::vector<LayerRef> copies;
  status = CopyLayersToPage(target.page, position, layers, &copies);
  if (status == 0) status = SetUndoTexts(ModuleText(kStrUndoDrag), ModuleText(kStrRedoDrag));
  status = undo.EndUndoGroup(status);
  if (status == 0) RecordMoveLayer(true, target.page, position, Pages().GetCurrentPage());
  return status;
}

}  // namespace lm::sheetdeck
