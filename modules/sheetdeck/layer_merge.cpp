#include "layer_merge.h"

#include "layout_ids.h"
#include "layout_queries.h"
#include "layout_text.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

// Whether the moved objects go under the target's own ones.
bool GoesUnder(PageRef targetPage, LayerRef targetLayer, PageRef sourcePage, LayerRef sourceLayer) {
  PageService& pages = Pages();
  int32_t targetIndex = 0, sourceIndex = 0;
  pages.GetItemIndex(kItemListPalette, targetPage, &targetIndex);
  pages.GetItemIndex(kItemListPalette, sourcePage, &sourceIndex);
  if (targetIndex != sourceIndex) return targetIndex > sourceIndex;
  int32_t targetOrdinal = 0, sourceOrdinal = 0;
  if (!GetOwnLayerOrdinal(targetPage, targetLayer, &targetOrdinal) ||
      !GetOwnLayerOrdinal(sourcePage, sourceLayer, &sourceOrdinal))
    return false;
  return targetOrdinal > sourceOrdinal;
}

}  // namespace

bool CanMergeSource(PageRef sourcePage, LayerRef sourceLayer) {
  PageService& pages = Pages();
  return sourceLayer != 0 && pages.GetLayerLocked(sourceLayer) == 0 && !HasLockedObject(sourceLayer) &&
         pages.GetLayerInstanceCount(sourceLayer) == 1 && pages.IsLayerShared(sourceLayer) == 0 &&
         PageHasLayer(sourcePage, sourceLayer) && CountOwnLayers(sourcePage) > 1;
}

bool CanMergeLayers(LayerRef targetLayer, PageRef sourcePage, LayerRef sourceLayer) {
  return targetLayer != 0 && targetLayer != sourceLayer && Pages().GetLayerLocked(targetLayer) == 0 &&
         CanMergeSource(sourcePage, sourceLayer);
}

int32_t MergeLayers(PageRef targetPage, LayerRef targetLayer, PageRef sourcePage, LayerRef sourceLayer,
                    LayerRef* removed) {
  *removed = 0;
  if (!CanMergeLayers(targetLayer, sourcePage, sourceLayer)) return 0;
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return status;
  PageService& pages = Pages();
  const bool under = GoesUnder(targetPage, targetLayer, sourcePage, sourceLayer);
  ObjectPosition to{targetLayer, under ? 1 : pages.GetObjectCount(targetLayer) + 1, 0};
  const int32_t count = pages.GetObjectCount(sourceLayer);
  for (int32_t n = 0; n < count; ++n) {
    const ObjectRef object = pages.GetObjectByIndex(sourceLayer, 1);
    int32_t index = 0;
    if (pages.FindObjectIndex(sourceLayer, object, &index) == 0) continue;
    // Taken off alive: freeing it here would lose it.
    const ObjectPosition from{sourceLayer, index, 0};
    status = pages.RemoveObjectAt(&from);
    if (status != 0) continue;
    status = pages.InsertObjectAt(&to, object);
    if (status == 0) {
      ++to.index;
    } else {
      pages.InsertObjectAt(&from, object);  // back where it was, never left on no layer
    }
  }
  if (pages.GetObjectCount(sourceLayer) == 0) {
    pages.RemoveLayer(sourcePage, sourceLayer);
    *removed = sourceLayer;
    pages.ActivateLayer(targetLayer);
  }
  if (status == 0) status = SetUndoTexts(ModuleText(kStrUndoMergeLayers), ModuleText(kStrRedoMergeLayers));
  return undo.EndUndoGroup(status);
}

}  // namespace lm::sheetdeck
