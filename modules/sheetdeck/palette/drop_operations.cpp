#include "palette/drop_operations.h"

#include <algorithm>
#include <vector>

#include "layer_list_actions.h"
#include "layout_ids.h"
#include "layout_items.h"
#include "layout_new_items.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "move_copy_actions.h"
#include "palette/delete_selection.h"
#include "palette/palette_selection.h"
#include "palette/palette_state.h"
#include "palette/row_drops.h"
#include "palettekit/list_geometry.h"
#include "sdk/messages.h"
#include "sdk/services/document_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/status_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"
#include "undo_step.h"

namespace lm::sheetdeck {
namespace {

constexpr int32_t kNotFound = -1;

// A drop is one undo step named "Drag".
template <typename Change>
int32_t AsDragStep(Change change) {
  return RunAsUndoStep(kStrUndoDrag, kStrRedoDrag, change);
}

LayoutItem FirstSelected(DialogWindow* dialog) {
  LayoutItem item{};
  GetSelectedItem(dialog, 1, &item);
  return item;
}

// The top layer of a page: where objects dropped on its row go.
LayerRef TopLayer(PageRef page) { return Pages().GetLayerByIndex(page, Pages().GetLayerCount(page)); }

// The view follows a change on a page other than the current one.
void RedrawAfter(PageRef page) {
  DocumentService& document = *Services().document;
  if (page != Pages().GetCurrentPage()) document.RefreshAllViews();
  document.RedrawDocument();
}

int32_t MoveDroppedLayers(DialogWindow* dialog, const LayoutItem& target, bool upper) {
  const LayoutItem first = FirstSelected(dialog);
  const int32_t old = GetLayerIndexOnPage(first.page, first.layer);
  int32_t index = 0;
  if (IsPageItem(target)) {
    index = Pages().GetLayerCount(target.page) + (target.page != first.page ? 1 : 0);
  } else {
    index = GetLayerIndexOnPage(target.page, target.layer);
    if (target.page != first.page) {
      if (upper) ++index;
    } else if (old < index && !upper) {
      --index;
    } else if (index < old && upper) {
      ++index;
    }
  }
  return MoveSelectedLayers(dialog, target.page, index);
}

int32_t MoveDroppedObjects(DialogWindow* dialog, const LayoutItem& target, bool upper) {
  PageService& pages = Pages();
  const LayoutItem first = FirstSelected(dialog);
  LayerRef layer = 0;
  int32_t index = 0;
  if (IsObjectItem(target)) {
    layer = target.layer;
    if (pages.FindObjectIndex(layer, target.object, &index) == 0) return kNotFound;
  } else if (IsLayerItem(target) || IsPageItem(target)) {
    layer = IsLayerItem(target) ? target.layer : TopLayer(target.page);
    index = pages.GetObjectCount(layer) + (layer != first.layer ? 1 : 0);
  } else {
    return kNotFound;
  }
  int32_t old = 0;
  if (pages.FindObjectIndex(first.layer, first.object, &old) == 0) return kNotFound;
  if (IsObjectItem(target)) {
    if (layer != first.layer) {
      if (upper) ++index;
    } else if (old < index && !upper) {
      --index;
    } else if (index < old && upper) {
      ++index;
    }
  }
  const int32_t status = MoveSelectedObjects(dialog, target.page, layer, index);
  if (status == 0) RecordMoveToLayer(false, target.page, layer, index);
  RedrawAfter(target.page);
  return status;
}

// The selected pages, in the order of their rows, to the target page's place.
int32_t MoveDroppedPages(DialogWindow* dialog, int32_t targetRow, const LayoutItem& target, bool upper) {
  PageService& pages = Pages();
  int32_t index = 0;
  pages.GetItemIndex(kItemListPalette, target.page, &index);
  const int32_t firstRow = GetSelectedItem(dialog, 1, nullptr);
  if (targetRow < firstRow && !upper) ++index;
  if (firstRow < targetRow && upper) --index;
  const int32_t recorded = index;
  // The selected page rows in row order, in a block of the host's: when it
  // cannot be had, nothing moves and the step ends with the host's status.
  struct PageRow {
    int32_t row;
    PageRef page;
  };
  const int32_t selected = SelectionCount(dialog);
  MemBlock block = nullptr;
  int32_t status = selected > 0 ? Host().NewMemBlock(&block, uint32_t(selected) * sizeof(PageRow)) : 0;
  if (status == 0 && selected > 0 && block == nullptr) status = kResultOutOfMemory;
  if (status != 0 || block == nullptr) return status;
  auto* rows = static_cast<PageRow*>(block);
  int32_t count = 0;
  for (int32_t n = 1; n <= selected; ++n) {
    LayoutItem item{};
    const int32_t row = GetSelectedItem(dialog, n, &item);
    if (IsPageItem(item)) rows[count++] = {row, item.page};
  }
  std::sort(rows, rows + count, [](const PageRow& a, const PageRow& b) { return a.row < b.row; });
  // In a facing-pages document a page on the second side is no place to move to.
  const bool sideTarget = Services().document->GetFacingPages() != 0 && pages.GetPageSide(target.page) != 0;
  for (int32_t i = 0; i < count && status == 0 && !sideTarget; ++i) {
    int32_t at = 0;
    pages.GetItemIndex(kItemListPalette, rows[i].page, &at);
    if (at != index) status = pages.MovePageItem(at, index);
    if (targetRow < rows[count - 1].row) ++index;
  }
  Host().FreeMemBlock(block);
  if (status == 0 && !sideTarget && count > 0) RecordMovePage(false, recorded);
  return status;
}

}  // namespace

int32_t MoveDroppedRows(DialogWindow* dialog, int32_t targetRow, bool upper) {
  const LayoutItem target = GetRow(dialog, targetRow).item;
  if (SelectionCount(dialog) == 0 ||
      (SelectionCapabilities(dialog) & SelectionDropFlags(dialog, target) & kCanMove) == 0)
    return 0;
  if (OnlyLayersSelected(dialog)) return AsDragStep([&] { return MoveDroppedLayers(dialog, target, upper); });
  if (OnlyObjectsSelected(dialog)) return AsDragStep([&] { return MoveDroppedObjects(dialog, target, upper); });
  if (OnlyPagesSelected(dialog)) return AsDragStep([&] { return MoveDroppedPages(dialog, targetRow, target, upper); });
  return 0;
}

int32_t CopyDroppedRows(DialogWindow* dialog, int32_t targetRow, bool upper) {
  if (OnlyLayersSelected(dialog)) return CopySelectedLayers(dialog, targetRow, upper);
  if (OnlyPagesSelected(dialog)) return CopyDroppedPages(dialog, targetRow, upper);
  if (OnlyObjectsSelected(dialog)) return CopyDroppedObjects(dialog, targetRow, upper);
  return 0;
}

int32_t CopyDroppedObjects(DialogWindow* dialog, int32_t targetRow, bool upper) {
  const LayoutItem target = GetRow(dialog, targetRow).item;
  return AsDragStep([&] {
    PageService& pages = Pages();
    // The selection ends empty: it is to hold the copies.
    std::vector<ObjectRef> objects;
    for (int32_t n = SelectionCount(dialog); n > 0; --n) {
      const LayoutItem item = FirstSelected(dialog);
      if (item.object != 0) objects.push_back(item.object);
      DeselectItemAndRedraw(dialog, item);
    }
    // The host's selection emptied: the rows' refresh may have brought the
    // current layer back into the palette's.
    DeselectAll(dialog, true);
    LayerRef layer = 0;
    int32_t index = 0;
    if (IsObjectItem(target)) {
      layer = target.layer;
      if (pages.FindObjectIndex(layer, target.object, &index) == 0) return kNotFound;
      if (upper) ++index;
    } else if (IsLayerItem(target) || IsPageItem(target)) {
      layer = IsLayerItem(target) ? target.layer : TopLayer(target.page);
      index = pages.GetObjectCount(layer) + 1;
    } else {
      return kNotFound;
    }
    FinishDrawingTool();
    int32_t status = 0;
    if (pages.GetCurrentPage() != target.page) status = pages.GoToPage(target.page);
    if (status == 0 && pages.GetCurrentLayer() != layer) status = pages.ActivateLayer(layer);
    // Every copy goes to the same index, so they end in their order in front of it.
    for (auto it = objects.begin(); status == 0 && it != objects.end(); ++it) {
      const ObjectRef copy = Host().DuplicateObject(*it);
      if (copy == -1) {
        status = kResultOutOfMemory;
        break;
      }
      const ObjectPosition at{layer, index, 0};
      status = pages.InsertObjectAt(&at, copy);
      if (status != 0) {
        Host().DisposeObject(copy);
        break;
      }
      int32_t selected = 0;
      SelectItemAtEnd(dialog, {target.page, layer, target.contextPage, copy}, &selected);
      Services().document->RefreshObject(copy);
    }
    RedrawAfter(target.page);
    if (status == 0) Services().status->RefreshStatus();
    if (status == 0) RecordMoveToLayer(true, target.page, layer, index);
    return status;
  });
}

int32_t CopyDroppedPages(DialogWindow* dialog, int32_t targetRow, bool upper) {
  const LayoutItem target = GetRow(dialog, targetRow).item;
  std::vector<PageRef> sources;
  for (const LayoutItem& item : LiveSelectedItems(dialog)) {
    if (IsPageItem(item)) sources.push_back(item.page);
  }
  if (sources.empty()) return 0;
  return AsDragStep([&] {
    PageService& pages = Pages();
    int32_t after = upper ? 0 : 1;
    int32_t index = 0;
    if (pages.GetItemIndex(kItemListFollowers, target.page, &index) == 0) {
      // The master page's row: the copies go in front of the first page.
      if (pages.GetPageFlag(target.page) == 0) return 0;
      index = 1;
      after = 0;
    }
    int32_t status = DuplicatePagesAt(index, after, sources);
    if (status == 0) Services().status->RefreshStatus();
    if (status == 0) RecordMovePage(true, index + after);
    return status;
  });
}

int32_t ShareDroppedLayers(DialogWindow* dialog, int32_t targetRow, bool upper) {
  if (!OnlyLayersSelected(dialog)) return 0;
  const LayoutItem target = GetRow(dialog, targetRow).item;
  return AsDragStep([&] {
    PageService& pages = Pages();
    const int32_t position = IsPageItem(target) ? pages.GetLayerCount(target.page) + 1
                                                : GetLayerIndexOnPage(target.page, target.layer) + (upper ? 1 : 0);
    const bool toMaster = pages.GetPageFlag(target.page) != 0;
    int32_t status = 0;
    for (const LayoutItem& item : LiveSelectedItems(dialog)) {
      if (status != 0) break;
      // A page shows a layer once; a master page's layers are shared by linking.
      if (IsLayerOffPage(target.page, item.layer) && item.page != target.page && !toMaster &&
          pages.GetPageFlag(item.page) == 0)
        status = pages.AddLayerToPage(target.page, item.layer, position);
    }
    FinishDrawingTool();
    if (status == 0) status = Services().selection->DeselectAll();
    if (status == 0 && pages.GetCurrentPage() != target.page) status = pages.GoToPage(target.page);
    RedrawAfter(target.page);
    if (status == 0) {
      Services().status->RefreshStatus();
      MemBlock block = nullptr;
      if (Host().NewMemBlock(&block, sizeof(LayoutItem)) == 0) {
        *static_cast<LayoutItem*>(block) = {target.page, 0, 0, 0};
        RecordLayerList(true, block);
        Host().FreeMemBlock(block);
      }
    }
    return status;
  });
}

int32_t DropHostObjectsOnRow(DialogWindow* dialog, int32_t row) {
  const LayoutItem target = GetRow(dialog, row).item;
  std::vector<LayerDropTarget> targets;
  if (IsRowSelected(dialog, row)) {
    for (const LayoutItem& item : LiveSelectedItems(dialog)) {
      if (IsLayerItem(item)) targets.push_back({item.page, item.layer});
    }
  } else if (AcceptsDocumentObjects(target)) {
    targets.push_back({target.page, target.layer != 0 ? target.layer : Pages().GetPageDropLayer(target.page)});
  }
  if (targets.empty()) return 0;
  const auto count = int32_t(targets.size());
  if (palettekit::GetHostGlobalFlag() != 0) return Host().DropSelectionCopiesOnLayers(targets.data(), count);
  return Host().DropSelectionOnLayers(targets.data(), count, 0, 0);
}

}  // namespace lm::sheetdeck
