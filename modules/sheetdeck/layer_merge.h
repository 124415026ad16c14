// Merging one layer into another: every object of the source layer moves
// into the target layer, keeping its order, and the emptied source layer
// goes from its page.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

// The source alone: not locked, no locked object, on one page only and not
// shared, and its page keeping another own layer.
bool CanMergeSource(PageRef sourcePage, LayerRef sourceLayer);
// That, and a target that is another layer and not locked.
bool CanMergeLayers(LayerRef targetLayer, PageRef sourcePage, LayerRef sourceLayer);
// One undo step. Under the target's objects when the target lies above the
// source, on top of them otherwise. 0 with nothing changed when the merge
// may not be made; `*removed` is the source layer when it went.
int32_t MergeLayers(PageRef targetPage, LayerRef targetLayer, PageRef sourcePage, LayerRef sourceLayer,
                    LayerRef* removed);

}  // namespace lm::sheetdeck
