// The palette menu's Duplicate Layer and Share Layer: copies of the
// selected layers, or the layers themselves, go on top of the pages the
// user chooses.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

// One undo step over every target page (the page word of each LayoutItem
// of `targets`); every target is tried and the last one's status counts.
int32_t DuplicateLayersOnto(const std::vector<LayerRef>& layers, MemBlock targets);
int32_t ShareLayersOnto(const std::vector<LayerRef>& layers, MemBlock targets);
void DuplicateLayerCommand(DialogWindow* dialog);
void ShareLayerCommand(DialogWindow* dialog);

}  // namespace lm::sheetdeck
