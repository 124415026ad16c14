#include "palette/merge_command.h"

#include "layer_merge.h"
#include "layout_actions.h"
#include "layout_items.h"
#include "palette/palette_selection.h"
#include "palette/row_list.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {

bool CanMergeSelectedLayers(DialogWindow* dialog) {
  if (SelectionCount(dialog) != 2) return false;
  LayoutItem first{}, second{};
  GetSelectedItem(dialog, 1, &first);
  GetSelectedItem(dialog, 2, &second);
  return IsLayerItem(first) && IsLayerItem(second) && CanMergeLayers(second.layer, first.page, first.layer);
}

int32_t MergeLayersCommand(DialogWindow* dialog) {
  if (!CanMergeSelectedLayers(dialog)) return 0;
  LayoutItem first{}, second{};
  GetSelectedItem(dialog, 1, &first);
  GetSelectedItem(dialog, 2, &second);
  LayerRef removed = 0;
  const int32_t status = MergeLayers(second.page, second.layer, first.page, first.layer, &removed);
  if (status == 0) RecordMergeLayers(second.page, second.layer);
  if (removed != 0) DeselectItemAndRedraw(dialog, LayoutItem{first.page, removed, first.contextPage, 0});
  RefreshRowList(dialog, 0);
  Host().InvalidateDialogItem(dialog, 100);
  Host().UpdateDialogItem(dialog, 100);
  return status;
}

}  // namespace lm::sheetdeck
