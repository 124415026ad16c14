// The click on a row's plus or minus box: the row alone, each of its
// children (0x1000), or the row with its siblings (0x20). The states live in
// the window's expansion store; the rows are rebuilt from it every time.
#include "layout_ids.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "palette/expansion_store.h"
#include "palette/palette_selection.h"
#include "palette/palette_state.h"
#include "palette/row_clicks.h"
#include "palette/row_list.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

int32_t Toggled(int32_t state) {
  return state == kStateExpanded ? kStateCollapsed : state == kStateCollapsed ? kStateExpanded : state;
}

// The rows follow the store whatever happened; a store error is shown.
int32_t Rebuild(DialogWindow* dialog, int32_t status, int32_t newState) {
  Pages().NotifyLayoutChanged();
  RefreshRowList(dialog, 0);
  if (status != 0) {
    Host().ShowErrorAlert(int16_t(status), ModuleText(newState == kStateExpanded ? kStrExecuteExpand : kStrCollapse),
                          "");
  }
  return status;
}

PageRef ExpansionKeyPage(const LayoutItem& item) { return item.contextPage != 0 ? item.contextPage : item.page; }

// The state kept under the row's key page and `key`, turned by `next`.
template <typename Next>
int32_t ToggleStored(DialogWindow* dialog, const LayoutItem& item, int32_t key,
                     int32_t (*get)(LayoutExpansionStore*, PageRef, int32_t, int32_t*),
                     int32_t (*set)(LayoutExpansionStore*, PageRef, int32_t, int32_t), Next next, bool mayChange) {
  LayoutExpansionStore* store = GetExpansionStore(dialog);
  int32_t state = 0;
  int32_t status = get(store, ExpansionKeyPage(item), key, &state);
  state = next(state);
  if (status == 0 && mayChange) status = set(store, ExpansionKeyPage(item), key, state);
  return Rebuild(dialog, status, state);
}

}  // namespace

int32_t TogglePageRow(DialogWindow* dialog, int32_t row) {
  const LayoutRow copy = GetRow(dialog, row);
  const int32_t state = Toggled(int32_t(copy.expandState));
  LayoutExpansionStore* store = GetExpansionStore(dialog);
  PageRef context = 0;
  const int32_t status = GetMasterContext(copy.item, &context) ? SetMasterState(store, context, state)
                                                               : SetPageState(store, copy.item.page, state);
  return Rebuild(dialog, status, state);
}

int32_t ToggleLayerRow(DialogWindow* dialog, int32_t row) {
  const LayoutItem item = GetRow(dialog, row).item;
  if (!IsLayerItem(item)) return 0;
  // Every state but expanded opens; a layer that cannot expand keeps its own.
  return ToggleStored(
      dialog, item, item.layer, &GetLayerState, &SetLayerState,
      [](int32_t state) { return state == kStateExpanded ? kStateCollapsed : kStateExpanded; }, CanExpandItem(item));
}

int32_t ToggleObjectRow(DialogWindow* dialog, int32_t row) {
  const LayoutItem item = GetRow(dialog, row).item;
  if (!IsObjectItem(item)) return 0;
  return ToggleStored(dialog, item, item.object, &GetObjectState, &SetObjectState, &Toggled, true);
}

int32_t CollapseAllPages(DialogWindow* dialog) {
  LayoutExpansionStore* store = GetExpansionStore(dialog);
  int32_t status = 0;
  for (int32_t i = 1, n = Pages().CountItems(kItemListPalette); i <= n && status == 0; ++i)
    status = SetPageState(store, Pages().GetItem(kItemListPalette, i), kStateCollapsed);
  ClearSelection(dialog);
  return Rebuild(dialog, status, kStateCollapsed);
}

int32_t CollapseSelected(DialogWindow* dialog) {
  LayoutItem item{};
  if (GetSelectedItem(dialog, 1, &item) == 0 || IsPageItem(item)) return CollapseAllPages(dialog);
  int32_t status = 0;
  if (IsLayerItem(item)) {
    status = SetLayersState(dialog, item.page, kStateCollapsed, false);
  } else if (const ObjectRef group = Host().GetLinkedObject(item.object, kFieldGroup); group == -1) {
    status = SetObjectsState(dialog, item.page, item.layer, kStateCollapsed, false);
  } else {
    status = SetGroupMembersState(dialog, item.page, group, kStateCollapsed, false);
  }
  return Rebuild(dialog, status, kStateCollapsed);
}

int32_t ToggleRowExpansion(DialogWindow* dialog, int32_t row, int16_t modifiers) {
  const LayoutRow copy = GetRow(dialog, row);
  const LayoutItem& item = copy.item;
  const int32_t state = copy.expandState == uint32_t(kStateExpanded) ? kStateCollapsed : kStateExpanded;
  if ((modifiers & kClickToggleRow) != 0) return Rebuild(dialog, SetChildrenState(dialog, item, 0, true), state);
  const bool siblings = (modifiers & kClickSiblings) != 0;
  if (IsPageItem(item)) {
    if (!siblings) return TogglePageRow(dialog, row);
    return state == kStateExpanded ? ExpandAllPages(dialog) : CollapseAllPages(dialog);
  }
  if (IsLayerItem(item)) {
    if (!siblings) return ToggleLayerRow(dialog, row);
    const LayoutItem parent{item.page, 0, item.contextPage, 0};
    const int32_t at = FindRowOfItem(dialog, parent, row, false);
    return at == 0 ? 0 : Rebuild(dialog, SetChildrenState(dialog, parent, state, false), state);
  }
  if (!siblings) return ToggleObjectRow(dialog, row);
  const ObjectRef group = Host().GetLinkedObject(item.object, kFieldGroup);
  const LayoutItem parent{item.page, item.layer, item.contextPage, group == -1 ? 0 : group};
  const int32_t at = FindRowOfItem(dialog, parent, row, false);
  return at == 0 ? 0 : Rebuild(dialog, SetChildrenState(dialog, parent, state, false), state);
}

}  // namespace lm::sheetdeck
