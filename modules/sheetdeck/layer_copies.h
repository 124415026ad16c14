// Copies of layers in place of shared ones, and the " Copy" suffix their
// names take.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

// Appends " Copy" to the NUL-terminated name in a buffer of `size` bytes,
// unless the name holds " Copy" already in any letter case or the suffix
// does not fit; a layer name (20 bytes) at 15 characters or more gets none.
void AppendCopySuffix(char* name, int32_t size);

// The page keeps an unshared copy of the layer at its place in the stack;
// the layer stays on its other pages. One undo step; 0 or the host's status.
int32_t UnshareLayerOnPage(PageRef page, LayerRef layer);
// The same on every page that holds the layer, as one undo step.
void UnshareLayerEverywhere(LayerRef layer);
// The question whether every instance is un-shared.
bool AskUnshareEverywhere();
// The palette menu's Un-Share Layer: asks whether every instance goes, and
// records the step.
void UnshareLayerCommand();

}  // namespace lm::sheetdeck
