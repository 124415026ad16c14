// Expand All and the expanding or collapsing of all children of a row: each
// stores the children's states in the window's expansion store.
#include "layout_queries.h"
#include "palette/expansion_store.h"
#include "palette/palette_selection.h"
#include "palette/palette_state.h"
#include "palette/row_list.h"
#include "sdk/services/group_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

// The state a child gets: the given one, or with `toggle` its own switched
// (1 and 2 swap, 3 stays).
int32_t NextState(int32_t status, int32_t current, int32_t state, bool toggle) {
  if (!toggle) return state;
  if (status != 0) return state;
  return current == kStateExpanded ? kStateCollapsed : current == kStateCollapsed ? kStateExpanded : current;
}

}  // namespace

int32_t ExpandAllPages(DialogWindow* dialog) {
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status == 0) {
    LayoutExpansionStore* store = GetExpansionStore(dialog);
    for (int32_t i = 1, n = Pages().CountItems(kItemListPalette); i <= n; ++i) {
      const PageRef page = Pages().GetItem(kItemListPalette, i);
      int32_t state = 0;
      status = GetPageState(store, page, &state);
      if (status == 0 && state == kStateCollapsed) status = SetPageState(store, page, kStateExpanded);
    }
    ClearSelection(dialog);
    Pages().NotifyLayoutChanged();
    RefreshRowList(dialog, 0);
    if (status == 0) undo.SetUndoText("Undo Expand", "Redo Expand");
    status = undo.EndUndoGroup(status);
  }
  if (status != 0) Host().ShowErrorAlert(int16_t(status), "execute expand", "");
  return status;
}

void ExpandAllCommand(DialogWindow* dialog) {
  LayoutItem item{};
  if (GetSelectedItem(dialog, 1, &item) == 0 && item == kNullItem) {
    ExpandAllPages(dialog);
    return;
  }
  if (IsPageItem(item)) {
    ExpandAllPages(dialog);
  } else if (IsLayerItem(item)) {
    SetLayersState(dialog, item.page, kStateExpanded, false);
  } else if (Host().GetLinkedObject(item.object, kFieldGroup) == -1) {
    SetObjectsState(dialog, item.page, item.layer, kStateExpanded, false);
  } else {
    SetGroupMembersState(dialog, item.page, Host().GetLinkedObject(item.object, kFieldGroup), kStateExpanded, false);
  }
}

int32_t SetChildrenState(DialogWindow* dialog, const LayoutItem& row, int32_t state, bool toggle) {
  if (IsObjectItem(row)) return SetGroupMembersState(dialog, row.page, row.object, state, toggle);
  if (IsLayerItem(row)) return SetObjectsState(dialog, row.page, row.layer, state, toggle);
  return SetLayersState(dialog, row.page, state, toggle);
}

int32_t SetLayersState(DialogWindow* dialog, PageRef page, int32_t state, bool toggle) {
  LayoutExpansionStore* store = GetExpansionStore(dialog);
  int32_t status = 0;
  for (int32_t k = 1, n = CountOwnLayers(page); k <= n; ++k) {
    const LayerRef layer = GetOwnLayerAt(page, k);
    int32_t current = 0;
    status = GetLayerState(store, page, layer, &current);
    if (CanExpandItem({page, layer, 0, 0}))
      status = SetLayerState(store, page, layer, NextState(status, current, state, toggle));
    Pages().NotifyLayoutChanged();
  }
  return status;
}

int32_t SetObjectsState(DialogWindow* dialog, PageRef page, LayerRef layer, int32_t state, bool toggle) {
  LayoutExpansionStore* store = GetExpansionStore(dialog);
  int32_t status = 0;
  for (int32_t k = 1, n = CountListedObjects(layer); k <= n; ++k) {
    ObjectRef object = kNoRef;
    GetListedObject(layer, k, &object);
    int32_t current = 0;
    status = GetObjectState(store, page, object, &current);
    status = SetObjectState(store, page, object, NextState(status, current, state, toggle));
    Pages().NotifyLayoutChanged();
  }
  return status;
}

int32_t SetGroupMembersState(DialogWindow* dialog, PageRef page, ObjectRef group, int32_t state, bool toggle) {
  if (Host().GetObjectKind(group) != kObjectGroup) return 0;
  LayoutExpansionStore* store = GetExpansionStore(dialog);
  GroupService& groups = *Services().group;
  int32_t status = 0;
  for (int32_t k = 1, n = groups.GetChildCount(group); k <= n; ++k) {
    const ObjectRef member = groups.GetChild(group, k);
    int32_t current = 0;
    status = GetObjectState(store, page, member, &current);
    status = SetObjectState(store, page, member, NextState(status, current, state, toggle));
    Pages().NotifyLayoutChanged();
  }
  return status;
}

}  // namespace lm::sheetdeck
