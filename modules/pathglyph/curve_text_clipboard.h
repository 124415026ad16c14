// Cut, copy and paste of the characters selected in an edit in place. The
// clipboard holds styled text in the host's scrap layout, so a text copied
// here pastes with its styles into any text, and back.
#pragma once

#include <cstdint>

#include "curve_text_record.h"
#include "sdk/host_types.h"
#include "sdk/procs/ui_types.h"

namespace lm {
struct Clipboard;
}

namespace lm::pathglyph {

// 1 when the selection went to the clipboard; 0 without a selection.
int32_t CopyCurveText(Clipboard* clipboard);
int32_t CutCurveText(Clipboard* clipboard);
// 1 when the event was taken (an empty or too long text is refused with the
// "paste" alert and changes nothing).
int32_t PasteCurveText(Clipboard* clipboard);
void CanPasteCurveText(MenuHandle item, Clipboard* clipboard);

// Inserts the `n` bytes at `position` of the working copy in `style`, a
// lead byte and its trail byte making one character in a double-byte
// font; the number of characters inserted (fewer when the copy cannot grow,
// and then `whole` is cleared).
int32_t InsertRunChars(const uint8_t* bytes, int32_t n, int32_t style, int32_t position, bool* whole = nullptr);

}  // namespace lm::pathglyph
