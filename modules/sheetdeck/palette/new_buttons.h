// The palette's New Page and New Layer buttons: a page-level item at the
// end with its default name, a layer on top of the current page with its
// default name, each one recorded undo step.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

// 0 or the host's status, which is also shown.
int32_t AddItemAtEnd();
int32_t AddLayerOnTop();
// The palette's item for a new row of the selected kind (item 200): a layer
// on top when only layers are selected, a page-level item at the end when
// only those are; then the rows are refreshed.
void AddItemForSelection(DialogWindow* dialog);

}  // namespace lm::sheetdeck
