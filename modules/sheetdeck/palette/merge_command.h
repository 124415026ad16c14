// The palette menu's Merge Layers: the first selected layer goes into the
// second.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

// Exactly two layers selected, and the first may be merged into the second.
bool CanMergeSelectedLayers(DialogWindow* dialog);
// 0, or the host's status; records the step when it succeeded.
int32_t MergeLayersCommand(DialogWindow* dialog);

}  // namespace lm::sheetdeck
