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

int32_t UnshareLayerOnPage(PageRef page, LayerRef layer) {
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  PageService& pages = Pages();
  const int32_t index = GetLayerIndexOnPage(page, layer);
  LayerRef copy = 0;
  status = pages.CopyLayer(layer, &copy);
  if (status == 0) {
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
    if (status == 0) status = finished;
  }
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
