// The thin lines that group the items of the Type dialog's Character,
// Paragraph, Indent and Spacing pages, drawn on the page's own background.
#pragma once

#include <cstdint>

namespace lm::fontstyler {

// The lines of dialog `page` into `target`, a device context of the page in
// page pixels; nothing for a page without lines. With double-byte text the
// Character page's line under the Name row leaves room for the "Vert" box.
void DrawPageSeparators(void* target, int16_t page, bool doubleByte);

}  // namespace lm::fontstyler
