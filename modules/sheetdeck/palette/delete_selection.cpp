#include "palette/delete_selection.h"

#include <vector>

#include "layout_actions.h"
#include "layout_ids.h"
#include "layout_items.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "palette/palette_selection.h"
#include "palette/palette_state.h"
#include "palette/row_list.h"
#include "sdk/services/document_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/status_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

enum class Kind : uint8_t { kNone, kPages, kLayers, kObjects };

Kind DeletionKind(DialogWindow* dialog) {
  if (SelectionCount(dialog) == 0) return Kind::kNone;
  if (OnlyPagesSelected(dialog)) return Kind::kPages;
  if (OnlyLayersSelected(dialog)) return Kind::kLayers;
  if (OnlyObjectsSelected(dialog)) return Kind::kObjects;
  return Kind::kNone;
}

bool IsSelectedRow(DialogWindow* dialog, int32_t row) { return IsItemSelected(dialog, GetRow(dialog, row).item); }

bool IsPlainPageRow(const LayoutItem& item) {
  return IsPageItem(item) && item.contextPage == 0 && !IsMasterPage(item.page);
}

// What becomes current once the items went: the nearest unselected page
// row above the first one (else below, else the first row), and the nearest
// unselected layer row of the same page.
void ChooseNextCurrent(DialogWindow* dialog, const LayoutItem& first, Kind kind, PageRef* page, LayerRef* layer) {
  LayoutItem anchor{first.page, 0, 0, 0};
  if (kind != Kind::kPages) anchor.layer = first.layer;
  if (kind == Kind::kObjects) anchor.object = first.object;
  const int32_t rows = GetPaletteState(dialog) != nullptr ? GetPaletteState(dialog)->rowCount : 0;
  int32_t r = FindRowOfItem(dialog, anchor, 1, true);
  if (r <= 0) r = 1;
  *page = 0;
  for (int32_t i = r - 1; i >= 1 && *page == 0; --i) {
    const LayoutItem item = GetRow(dialog, i).item;
    if (IsPlainPageRow(item) && !IsSelectedRow(dialog, i)) *page = item.page;
  }
  for (int32_t i = r + 1; i <= rows && *page == 0; ++i) {
    const LayoutItem item = GetRow(dialog, i).item;
    if (item.layer == 0 && item.contextPage == 0 && !IsSelectedRow(dialog, i)) *page = item.page;
  }
  if (*page == 0) *page = GetRow(dialog, 1).item.page;
  *layer = 0;
  auto candidate = [&](int32_t i) {
    const LayoutItem item = GetRow(dialog, i).item;
    return item.page == anchor.page && item.layer != 0 && item.object == 0 && item.contextPage == 0 &&
           !IsSelectedRow(dialog, i);
  };
  for (int32_t i = r - 1; i >= 1 && *layer == 0; --i) {
    if (candidate(i)) *layer = GetRow(dialog, i).item.layer;
  }
  for (int32_t i = r + 1; i <= rows && *layer == 0; ++i) {
    if (candidate(i)) *layer = GetRow(dialog, i).item.layer;
  }
}

bool IsLockedItem(const LayoutItem& item, Kind kind) {
  PageService& pages = Pages();
  switch (kind) {
    case Kind::kLayers:
      // Grid and protected layers go however they are locked.
      return pages.GetLayerLocked(item.layer) != 0 && pages.IsLayerRestricted(item.layer) == 0 &&
             pages.IsLayerProtected(item.layer) == 0;
    case Kind::kPages: return AreAllLayersLocked(item.page);
    case Kind::kObjects: return pages.GetLayerLocked(item.layer) != 0 || Host().IsObjectLocked(item.object) != 0;
    default: return true;
  }
}

int32_t RemoveInstances(PageRef page, LayerRef layer, bool every) {
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status == 0) {
    PageService& pages = Pages();
    const LayerRef next = FindNextLayer(page, layer, true);
    Host().SendToolboxMessage(TM_HOOK_FINISH, nullptr);
    Services().selection->DeselectAll();
    pages.ActivateLayer(next);
    if (!every) {
      status = RemoveLayerFromPage(page, layer);
    } else {
      int32_t remaining = pages.GetLayerInstanceCount(layer);
      for (int32_t i = 1, n = pages.CountItems(kItemListPalette); i <= n && status == 0 && remaining >= 1; ++i) {
        const PageRef item = pages.GetItem(kItemListPalette, i);
        if (!PageHasLayer(item, layer)) continue;
        status = RemoveLayerFromPage(item, layer);
        if (status == 0) --remaining;
      }
    }
    if (status == 0) status = SetUndoTexts(ModuleText(kStrUndoDisposeLayer), ModuleText(kStrRedoDisposeLayer));
    status = undo.EndUndoGroup(status);
  }
  if (status != 0) {
    Host().ShowErrorAlert(int16_t(status), ModuleText(kStrDisposeLayerOperation), "");
  } else {
    Services().status->RefreshStatus();
  }
  return status;
}

}  // namespace

uint32_t SelectionCapabilities(DialogWindow* dialog) {
  const int32_t count = SelectionCount(dialog);
  if (count == 0) return 0;
  std::vector<LayoutItem> items;
  for (int32_t n = 1; n <= count; ++n) {
    LayoutItem item{};
    GetSelectedItem(dialog, n, &item);
    items.push_back(item);
  }
  uint32_t bits = ItemCapabilities(items[0]);
  for (const LayoutItem& item : items) {
    if (ItemCapabilities(item) != bits) return 0;
  }
  auto selected = [&](const LayoutItem& wanted) {
    for (const LayoutItem& item : items) {
      if (item.page == wanted.page && item.layer == wanted.layer && item.object == 0) return true;
    }
    return false;
  };
  bool whole = false;
  if (OnlyLayersSelected(dialog)) {
    for (const LayoutItem& item : items) {
      const int32_t own = CountOwnLayers(item.page);
      bool all = own > 0;
      for (int32_t k = 1; k <= own && all; ++k) all = selected({item.page, GetOwnLayerAt(item.page, k), 0, 0});
      whole = whole || all;
    }
  } else if (OnlyPagesSelected(dialog)) {
    bool all = true;
    for (int32_t k = 1, n = Pages().CountItems(kItemListFollowers); k <= n && all; ++k)
      all = selected({Pages().GetItem(kItemListFollowers, k), 0, 0, 0});
    whole = all;
  }
  if (whole) bits &= ~uint32_t(kCanMove | kCanDelete);
  return bits;
}

int32_t DeleteLayerFromPage(PageRef page, LayerRef layer, bool askShared) {
  if (layer == 0) return 0;
  PageService& pages = Pages();
  const int32_t instances = pages.GetLayerInstanceCount(layer);
  Host().PrepareLayerRemoval(layer, 1);
  if (instances <= 1) return RemoveLayerFromPage(page, layer);
  if (!askShared) return 0;
  if (pages.IsLayerShared(layer) != 0) return RemoveInstances(page, layer, false);
  const int16_t answer =
      Host().ShowAlert(ModuleText(kStrDeleteSharedQuestion), ModuleText(kHostYesText), ModuleText(kHostNoText), "");
  if (answer == 1) return RemoveInstances(page, layer, true);
  if (answer == 2) return RemoveInstances(page, layer, false);
  return 0;
}

int32_t DeletePageItem(PageRef page) {
  PageService& pages = Pages();
  if (IsMasterPage(page) || pages.CountItems(kItemListFollowers) <= 1) return 0;
  const bool pair = Services().document->GetFacingPages() != 0 && pages.GetPageSide(page) == 0;
  // A spread's right-hand page goes with it, unless it would be the last page.
  const int32_t count = pair && pages.CountItems(kItemListFollowers) > 2 ? 2 : 1;
  Host().PreparePageRemoval(page, 1);
  return pages.DeletePages(pages.GetPageIndex(page), count);
}

void DeleteSelectedItems(DialogWindow* dialog) {
  const Kind kind = DeletionKind(dialog);
  const std::vector<LayoutItem> items = kind == Kind::kNone ? std::vector<LayoutItem>{} : LiveSelectedItems(dialog);
  if (kind == Kind::kPages) {
    int32_t own = 0;
    for (const LayoutItem& item : items) own += IsMasterPage(item.page) ? 0 : 1;
    // Checked before anything goes: the document keeps a page.
    if (own >= Pages().CountItems(kItemListFollowers)) {
      Host().ShowAlert(ModuleText(kStrDeleteAllRefused), ModuleText(kHostOkText), "", "");
      RefreshRowList(dialog, 0);
      return;
    }
  }
  if (!items.empty()) {
    UndoService& undo = *Services().undo;
    int32_t status = undo.BeginUndoGroup();
    size_t removed = 0;
    if (status == 0) {
      PageRef nextPage = 0;
      LayerRef nextLayer = 0;
      ChooseNextCurrent(dialog, items.front(), kind, &nextPage, &nextLayer);
      bool toldLocked = false;
      for (const LayoutItem& item : items) {
        if (status != 0) break;
        if (!IsItemLive(item)) continue;  // gone with an earlier one
        if (IsLockedItem(item, kind)) {
          if (kind == Kind::kObjects && !toldLocked) {
            Host().ShowAlert(ModuleText(kStrDeleteLockedRefused), ModuleText(kHostOkText), "", "");
            toldLocked = true;
          }
          continue;
        }
        ++removed;
        if (kind == Kind::kLayers) {
          status = DeleteLayerFromPage(item.page, item.layer, items.size() == 1);
        } else if (kind == Kind::kPages) {
          status = DeletePageItem(item.page);
        } else {
          int32_t index = 0;
          if (Pages().FindObjectIndex(item.layer, item.object, &index) != 0) {
            // Takes it off and frees it.
            const ObjectPosition at{item.layer, index, 0};
            status = Pages().DeleteObjectAt(&at);
          }
        }
      }
      for (const LayoutItem& item : items) DeselectItem(dialog, item);
      if (status == 0 && removed > 0) {
        Host().SendToolboxMessage(TM_HOOK_FINISH, nullptr);
        Services().selection->DeselectAll();
        PageService& pages = Pages();
        if (kind == Kind::kLayers) {
          const PageRef current = pages.GetCurrentPage();
          if (nextLayer == 0 || !PageHasLayer(current, nextLayer)) nextLayer = GetFirstOwnLayer(current);
          if (pages.GetLayerVisible(nextPage, nextLayer) == 0) ChangeLayerVisibleWithPrintable(current, nextLayer, 1);
          status = pages.GoToPage(nextPage);
          if (status == 0) pages.ActivateLayer(nextLayer);
        } else if (kind == Kind::kPages) {
          status = pages.GoToPage(nextPage);
        }
        if (status == 0) Services().document->RedrawDocument();
      }
      if (status == 0) status = SetUndoTexts(ModuleText(kStrUndoDrag), ModuleText(kStrRedoDrag));
      status = undo.EndUndoGroup(status);
    }
    if (status == 0 && removed > 0) {
      if (kind == Kind::kObjects) Host().NoteObjectsDeleted(0);
      if (kind == Kind::kLayers) RecordCommandStep(kDeleteLayerActionId);
      if (kind == Kind::kPages) RecordCommandStep(kDeletePageActionId);
      Services().status->RefreshStatus();
    }
  }
  RefreshRowList(dialog, 0);
  Host().InvalidateDialogItem(dialog, kPaletteListItem);
  Host().UpdateDialogItem(dialog, kPaletteListItem);
}

}  // namespace lm::sheetdeck
