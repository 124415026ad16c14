// The vertical text ruler's window: shown beside the document for vertical
// text (with the Type palette, whose ruler is the horizontal one), it draws
// the selected vertical text's ruler and takes the same mouse edits.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::fontstyler {

inline constexpr int16_t kVerticalRulerDialog = 3003;
inline constexpr int32_t kVerticalRulerState = 3003;

// The open window, null when none.
DialogWindow* VerticalRulerWindow();
// Opens it (or brings it to the front) / closes it when open.
DialogWindow* OpenVerticalRuler();
void CloseVerticalRuler();

// The window's dialog events: drawing item 1206, a press or double click on
// it, the pointer over it.
int32_t VerticalRulerEvent(DialogWindow* window, int32_t item, uint32_t code, void* extra);

}  // namespace lm::fontstyler
