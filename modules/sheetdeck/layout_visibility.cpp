#include "layout_visibility.h"

#include "layout_items.h"
#include "layout_queries.h"
#include "object_visibility_action.h"
#include "palette/palette_state.h"
#include "sdk/host_services.h"
#include "sdk/services/document_service.h"
#include "sdk/services/object_attribute_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

bool HasPassword(LayerRef layer) {
  int32_t has = 0;
  char emptied[1] = {};
  Pages().GetLayerPassword(layer, &has, emptied, sizeof emptied);
  return has != 0;
}

void RefreshViews() { Services().document->RefreshAllViews(); }

// The layer changes on the master page and on every following page that lists it.
void ChangeMasterLayerVisible(PageRef master, LayerRef layer, int32_t visible) {
  int32_t changed = 0;
  ChangeLayerVisibleUnlessCurrent(master, layer, visible, &changed);
  if (changed == 0) return;
  const int32_t count = Pages().CountItems(kItemListFollowers);
  for (int32_t i = 1; i <= count; ++i) {
    const PageRef page = Pages().GetItem(kItemListFollowers, i);
    if (page != master && PageHasLayer(page, layer)) ChangeLayerVisibleUnlessCurrent(page, layer, visible, &changed);
  }
  RefreshViews();
}

void SetObjectVisible(const LayoutItem& item, int32_t visible) {
  if (IsGuideOrSectionObject(item.object)) return;
  ObjectAttributeService* attributes = Services().objectAttribute;
  if (attributes == nullptr) return;
  if (attributes->SetObjectFlag(item.object, kAttributeHidden, visible == 0 ? 1 : 0) != 0) return;
  RecordObjectVisibility(item.object, visible);
  if (item.page == Pages().GetCurrentPage()) Services().document->UpdateObject(item.object, 1);
}

}  // namespace

void SetItemVisible(DialogWindow* dialog, int32_t row, int32_t visible) {
  const LayoutRow r = GetRow(dialog, row);
  const LayoutItem& item = r.item;
  const PageRef current = Pages().GetCurrentPage();
  if (r.locked != 0 &&
      (item.layer == 0 || (Pages().IsLayerRestricted(item.layer) == 0 && Pages().IsLayerProtected(item.layer) == 0)))
    return;
  if (IsObjectItem(item)) {
    SetObjectVisible(item, visible);
    return;
  }
  PageRef context = 0;
  if (IsPageItem(item)) {
    if (GetMasterContext(item, &context)) {
      ChangeSharedLayersVisible(context, visible);
      if (context == current || item.page == current) RefreshViews();
    } else if (!IsMasterPage(item.page)) {
      ChangeOwnLayersVisible(item.page, visible);
      if (item.page == current) RefreshViews();
    } else {
      const int32_t count = Pages().CountItems(kItemListPalette);
      for (int32_t i = 1; i <= count; ++i) ChangeSharedLayersVisible(Pages().GetItem(kItemListPalette, i), visible);
      RefreshViews();
    }
    return;
  }
  PageRef master = 0;
  int32_t changed = 0;
  if (GetMasterLayerContext(item, &context, &master)) {
    ChangeLayerVisibleUnlessCurrent(context, item.layer, visible, &changed);
    if (context == current) RefreshViews();
  } else if (IsMasterPage(item.page)) {
    ChangeMasterLayerVisible(item.page, item.layer, visible);
  } else {
    ChangeLayerVisibleUnlessCurrent(item.page, item.layer, visible, &changed);
    if (item.page == current) RefreshViews();
  }
}

int32_t SetLayerLocked(LayerRef layer, int32_t locked) {
  if (HasPassword(layer)) return 0;
  const int32_t status = Pages().ChangeLayerLocked(layer, locked);
  if (status == 0) {
    LayerStateNotice notice{0, layer, locked};
    Host().BroadcastMessage(TM_NOTIFY_PAGE_LOCK_CHANGED, &notice);
  }
  return status;
}

int32_t SetPageLocked(PageRef page, int32_t locked, int32_t keepMasterShared) {
  const bool master = Pages().GetPageFlag(page) != 0;
  int32_t status = 0;
  const int32_t count = Pages().GetLayerCount(page);
  for (int32_t i = 1; i <= count; ++i) {
    const LayerRef layer = Pages().GetLayerByIndex(page, i);
    const bool shared = Pages().IsLayerShared(layer) != 0;
    if ((shared && !(master && keepMasterShared == 0)) || HasPassword(layer)) continue;
    status = Pages().ChangeLayerLocked(layer, locked);
  }
  if (status == 0) {
    LayerStateNotice notice{page, 0, locked};
    Host().BroadcastMessage(TM_NOTIFY_PAGE_LOCK_CHANGED, &notice);
  }
  return status;
}

int32_t SetLayerPrintable(PageRef page, LayerRef layer, int32_t printable, const LayoutRow* row) {
  PageRef context = 0, master = 0;
  if (row != nullptr && GetMasterLayerContext(row->item, &context, &master)) {
    Pages().ChangeLayerPrintable(context, layer, printable);
  } else if (Pages().GetPageFlag(page) != 0) {
    const int32_t count = Pages().CountItems(kItemListPalette);
    for (int32_t i = 1; i <= count; ++i) {
      const PageRef item = Pages().GetItem(kItemListPalette, i);
      if (PageHasLayer(item, layer)) Pages().ChangeLayerPrintable(item, layer, printable);
    }
  } else {
    Pages().ChangeLayerPrintable(page, layer, printable);
  }
  return 0;
}

int32_t SetPagePrintable(PageRef page, int32_t printable, const LayoutRow* row) {
  if (Pages().GetPageFlag(page) == 0) {
    int32_t status = ChangeOwnLayersPrintable(page, printable);
    if (status == 0) status = ChangeSharedLayersPrintable(page, printable);
    return status;
  }
  PageRef context = 0;
  if (row != nullptr && GetMasterContext(row->item, &context)) return ChangeSharedLayersPrintable(context, printable);
  int32_t status = 0;
  const int32_t count = Pages().CountItems(kItemListPalette);
  for (int32_t i = 1; i <= count && status == 0; ++i)
    status = ChangeSharedLayersPrintable(Pages().GetItem(kItemListPalette, i), printable);
  return status;
}

void CountOwnLayerVisibility(PageRef page, int32_t* visible, int32_t* hidden) {
  *visible = 0;
  *hidden = 0;
  const int32_t count = CountOwnLayers(page);
  for (int32_t i = 1; i <= count; ++i) {
    const int32_t shown = Pages().GetLayerVisible(page, GetOwnLayerAt(page, i));
    *visible += shown != 0;
    *hidden += shown == 0;
  }
}

}  // namespace lm::sheetdeck
