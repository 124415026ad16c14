#include "layer_copies.h"

#include <cstring>

#include "layout_actions.h"
#include "layout_ids.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "palettekit/shapes.h"
#include "sdk/services/status_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

int32_t SetUnshareTexts() { return SetUndoTexts(ModuleText(kStrUndoUnshareLayer), ModuleText(kStrRedoUnshareLayer)); }

}  // namespace

void AppendCopySuffix(char* name, int32_t size) {
  const ModuleText suffix(kStrCopySuffix);
  const size_t length = std::strlen(name), extra = std::strlen(suffix);
  if (palettekit::FindTextInText(suffix, name, false, false)) return;
  if (length + extra + 1 > size_t(size)) return;
  std::memcpy(name + length, static_cast<const char*>(suffix), extra + 1);
}

int32_t CopyLayersToPage(PageRef page, int32_t position, const std::vector<LayerRef>& layers,
                         std::vector<LayerRef>* copies) {
  if (position == 0) return 0;
  PageService& pages = Pages();
  const bool master = pages.GetPageFlag(page) == 1;
  std::vector<LayerRef> made;
  made.reserve(layers.size());
  int32_t status = 0;
  for (size_t k = 0; k < layers.size() && status == 0; ++k) {
    LayerRef copy = 0;
    status = pages.CopyLayer(layers[k], &copy);
    if (status != 0) break;
    made.push_back(copy);
    // Elsewhere the copy stays as editable as its source: this host's flag
    // is what lets tools change a layer.
    if (master) pages.SetLayerEditable(copy, 1);
    if (IsLayerOffPage(page, copy)) status = pages.AddLayerToPage(page, copy, position);
    // Frees a copy that never reached the page.
    const int32_t finished = pages.FinishLayerCopy(copy);
    if (status == 0) status = finished;
  }
  if (master) {
    const int32_t count = pages.CountItems(kItemListFollowers);
    for (int32_t i = 1; i <= count && status == 0; ++i) {
      const PageRef item = pages.GetItem(kItemListFollowers, i);
      int32_t linked = 0;
      if (pages.GetLinkedItem(item, kLinkMaster, &linked) != 0 || linked == 0) continue;
      for (size_t k = 0; k < made.size() && status == 0; ++k) status = pages.AddLayerToPage(item, made[k], position);
    }
  }
  if (copies != nullptr) {
    if (status == 0) {
      *copies = std::move(made);
    } else {
      copies->clear();
    }
  }
  return status;
}

int32_t ShareLayersToPage(PageRef page, int32_t position, const std::vector<LayerRef>& layers) {
  if (position == 0 || Pages().GetPageFlag(page) != 0) return 0;
  int32_t status = 0;
  for (size_t k = 0; k < layers.size() && status == 0; ++k) {
    if (!PageHasLayer(page, layers[k])) status = Pages().AddLayerToPage(page, layers[k], position);
  }
  return status;
}

int32_t ReplaceLayerWithCopy(PageRef page, LayerRef layer) {
  PageService& pages = Pages();
  const int32_t index = GetLayerIndexOnPage(page, layer);
  LayerRef copy = 0;
  int32_t status = pages.CopyLayer(layer, &copy);
  if (status != 0) return status;
  status = pages.AddLayerToPage(page, copy, index);
  if (status == 0) {
    char name[kLayerNameSize] = {};
    pages.GetLayerName(copy, name, sizeof name);
    AppendCopySuffix(name, kLayoutLayerNameSize);
    status = pages.SetLayerName(copy, name);
  }
  if (status == 0) status = pages.RemoveLayer(page, layer);
  // Frees a copy that never reached the page.
  const int32_t finished = pages.FinishLayerCopy(copy);
  return status == 0 ? finished : status;
}

int32_t UnshareLayerOnPage(PageRef page, LayerRef layer) {
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  status = ReplaceLayerWithCopy(page, layer);
  if (status == 0) status = SetUnshareTexts();
  return undo.EndUndoGroup(status);
}

void UnshareLayerEverywhere(LayerRef layer) {
  UndoService& undo = *Services().undo;
  if (undo.BeginUndoGroup() != 0) return;
  PageService& pages = Pages();
  const int32_t count = pages.CountItems(kItemListFollowers);
  // A failing page keeps its instance; the others are still done.
  for (int32_t k = 1; k <= count; ++k) {
    const PageRef page = pages.GetItem(kItemListFollowers, k);
    if (PageHasLayer(page, layer)) UnshareLayerOnPage(page, layer);
  }
  undo.EndUndoGroup(SetUnshareTexts());
}

bool AskUnshareEverywhere() {
  // The second button, the host's "Yes", means every instance.
  return Host().ShowAlert(ModuleText(kStrUnshareQuestion), ModuleText(kHostNoText), ModuleText(kHostYesText), "") == 2;
}

void UnshareLayerCommand() {
  PageService& pages = Pages();
  const LayerRef layer = pages.GetCurrentLayer();
  const int32_t all = AskUnshareEverywhere() ? 1 : 0;
  if (all != 0) {
    UnshareLayerEverywhere(layer);
  } else {
    UnshareLayerOnPage(pages.GetCurrentPage(), layer);
  }
  RecordUnshareLayer(all);
  Services().status->RefreshStatus();
}

}  // namespace lm::sheetdeck
