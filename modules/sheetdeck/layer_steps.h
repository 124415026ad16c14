// The Layout menu's layer commands on the current page: hide or show its
// other layers, and step to its next or previous layer. Each is one undo
// step; a failure is shown with the host's error alert.
#pragma once

#include <cstdint>

namespace lm::sheetdeck {

// 0 or the host's status.
int32_t HideOtherLayers();
int32_t ShowOtherLayers();
// Without the Alt key the visible layers only; with it every layer, the
// new one shown and the others hidden (`*hidOthers` set then).
int32_t ActivateNextLayer(bool* hidOthers = nullptr);
int32_t ActivatePreviousLayer(bool* hidOthers = nullptr);

}  // namespace lm::sheetdeck
