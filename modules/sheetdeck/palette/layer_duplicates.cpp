#include "palette/layer_duplicates.h"

#include "layer_copies.h"
#include "layer_list_actions.h"
#include "layout_ids.h"
#include "layout_items.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "palette/item_chooser.h"
#include "palette/palette_selection.h"
#include "palette/row_list.h"
#include "sdk/services/status_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

// One undo group: `place` puts the layers on one page at the given
// position (on top of its stack).
template <typename Place>
int32_t PlaceOnTargets(MemBlock targets, Place place) {
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  for (PageRef page : TargetPages(targets)) status = place(page, Pages().GetLayerCount(page) + 1);
  if (status == 0) status = SetUndoTexts(ModuleText(kStrUndoDuplicateLayer), ModuleText(kStrRedoDuplicateLayer));
  return undo.EndUndoGroup(status);
}

// The layers of the live selected rows that have one, in selection order;
// protected layers only when `withProtected`.
std::vector<LayerRef> SelectedLayers(DialogWindow* dialog, bool withProtected) {
  std::vector<LayerRef> layers;
  for (const LayoutItem& item : LiveSelectedItems(dialog)) {
    if (item.layer == 0) continue;
    if (!withProtected && Pages().IsLayerProtected(item.layer) != 0) continue;
    layers.push_back(item.layer);
  }
  return layers;
}

void RunLayerCommand(DialogWindow* dialog, bool share) {
  MemBlock targets = nullptr;
  if (!ChooseTargetItems(kKindPage, &targets)) return;
  const std::vector<LayerRef> layers = SelectedLayers(dialog, share);
  int32_t status = 0;
  if (share) {
    status = ShareLayersOnto(layers, targets);
  } else if (!layers.empty()) {
    status = DuplicateLayersOnto(layers, targets);
  }
  if (status == 0 && (share || !layers.empty())) RecordLayerList(share, targets);
  Host().FreeMemBlock(targets);
  if (status != 0) {
    Host().ShowErrorAlert(int16_t(status), ModuleText(share ? kStrShareLayerOperation : kStrDuplicateLayerOperation),
                          "");
  }
  Services().status->RefreshStatus();
  RefreshRowList(dialog, 0);
  Host().InvalidateDialogItem(dialog, kPaletteListItem);
}

}  // namespace

int32_t DuplicateLayersOnto(const std::vector<LayerRef>& layers, MemBlock targets) {
  return PlaceOnTargets(targets, [&](PageRef page, int32_t position) {
    std::vector<LayerRef> copies;
    return CopyLayersToPage(page, position, layers, &copies);
  });
}

int32_t ShareLayersOnto(const std::vector<LayerRef>& layers, MemBlock targets) {
  return PlaceOnTargets(targets,
                        [&](PageRef page, int32_t position) { return ShareLayersToPage(page, position, layers); });
}

void DuplicateLayerCommand(DialogWindow* dialog) { RunLayerCommand(dialog, false); }

void ShareLayerCommand(DialogWindow* dialog) { RunLayerCommand(dialog, true); }

}  // namespace lm::sheetdeck
