#include "layer_steps.h"

#include "layout_ids.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/document_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/status_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

// Closes the command's group; the failure is shown, success refreshes the
// status line when `refresh`.
int32_t EndCommand(int32_t status, int32_t failureText, bool refresh) {
  status = Services().undo->EndUndoGroup(status);
  if (status != 0) {
    Host().ShowErrorAlert(int16_t(status), ModuleText(failureText), "");
  } else if (refresh) {
    Services().status->RefreshStatus();
  }
  return status;
}

int32_t ChangeOtherLayersVisible(int32_t visible) {
  const bool hide = visible == 0;
  int32_t status = Services().undo->BeginUndoGroup();
  const int32_t failure = hide ? kStrHideOtherLayersItem : kStrShowOtherLayersItem;
  if (status != 0) return EndCommand(status, failure, false);
  PageService& pages = Pages();
  const PageRef page = pages.GetCurrentPage();
  const LayerRef current = pages.GetCurrentLayer();
  const int32_t count = pages.GetLayerCount(page);
  for (int32_t i = 1; i <= count && status == 0; ++i) {
    const LayerRef layer = pages.GetLayerByIndex(page, i);
    if (layer != current) status = ChangeLayerVisibleWithPrintable(page, layer, visible);
  }
  // Shown layers are drawn whatever the walk met; hidden ones only after it went through.
  if (status == 0 || !hide) Services().document->RedrawDocument();
  if (status == 0) {
    status = hide ? SetUndoTexts(ModuleText(kStrUndoHideOtherLayers), ModuleText(kStrRedoHideOtherLayers))
                  : SetUndoTexts(ModuleText(kStrUndoShowOtherLayers), ModuleText(kStrRedoShowOtherLayers));
  }
  return EndCommand(status, failure, false);
}

int32_t ActivateLayerStepping(bool next, bool* hidOthers) {
  if (hidOthers != nullptr) *hidOthers = false;
  const bool alt = (Host().GetModifierKeys() & kModifierAlt) != 0;
  PageService& pages = Pages();
  const PageRef page = pages.GetCurrentPage();
  const LayerRef current = pages.GetCurrentLayer();
  const LayerRef layer = next ? FindNextLayer(page, current, !alt) : FindPreviousLayer(page, current, !alt);
  if (layer == current) return 0;
  const int32_t failure = next ? kStrNextLayerItem : kStrPreviousLayerItem;
  int32_t status = Services().undo->BeginUndoGroup();
  if (status != 0) return EndCommand(status, failure, false);
  FinishDrawingTool();
  Services().selection->DeselectAll();
  status = pages.ActivateLayer(layer);
  if (status == 0) status = pages.ChangeLayerVisible(page, layer, 1);
  if (status == 0 && alt) {
    status = HideOtherLayers();
    if (status == 0 && hidOthers != nullptr) *hidOthers = true;
  }
  if (status == 0) {
    status = next ? SetUndoTexts(ModuleText(kStrUndoNextLayer), ModuleText(kStrRedoNextLayer))
                  : SetUndoTexts(ModuleText(kStrUndoPreviousLayer), ModuleText(kStrRedoPreviousLayer));
  }
  return EndCommand(status, failure, true);
}

}  // namespace

int32_t HideOtherLayers() { return ChangeOtherLayersVisible(0); }
int32_t ShowOtherLayers() { return ChangeOtherLayersVisible(1); }
int32_t ActivateNextLayer(bool* hidOthers) { return ActivateLayerStepping(true, hidOthers); }
int32_t ActivatePreviousLayer(bool* hidOthers) { return ActivateLayerStepping(false, hidOthers); }

}  // namespace lm::sheetdeck
