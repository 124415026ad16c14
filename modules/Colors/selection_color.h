// The colour of the selected object taken up as the colour being edited,
// and the inks of the text being edited or selected.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::colors {

// On a change of the selection: a single selected object's fill (or pen)
// colour becomes the module-wide current colour.
void PickUpSelectionColor();

// The fill and pen inks common to the text being edited, or to all the
// texts selected; 0 for an ink they do not share. Nonzero when one was found.
int32_t GetTextInks(InkRef& fill, InkRef& pen);

// Groups holding more members than this in all give no text inks.
inline constexpr int32_t kMaxTextInkMembers = 50;

}  // namespace lm::colors
