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

}  // namespace lm::sheetdeck
