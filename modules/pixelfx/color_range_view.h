// The user-drawn parts of Color Range's dialog: the reduced preview (the
// image or its mask) with the sampling presses and cursors over it, and
// the strip of the three sampling tools.
#pragma once

#include <cstdint>

#include "color_range_state.h"
#include "sdk/procs/ui_types.h"

namespace lm::pixelfx {

enum ColorRangeItem : int32_t {
  kColorRangePreview = 100,
  kColorRangeStrip = 101,
  kColorRangeSlider = 102,
  kColorRangeField = 103,
  kColorRangeSelectPopup = 104,
  kColorRangeLoad = 105,
  kColorRangeSave = 106,
  kColorRangeShowMask = 110,
  kColorRangeShowImage = 111,
  kColorRangePreviewPopup = 120,
  kColorRangeFrame = 121,
};

inline constexpr int32_t kColorRangeToolsBitmap = 5300;
inline constexpr int32_t kColorRangeToolsOffBitmap = 5315;
inline constexpr int32_t kColorRangeSampleCursor = 5300;  // + tool - 1: add 5301, subtract 5302

bool DrawColorRangeItem(ColorRangeState& state, DialogWindow* window, int32_t item, const DialogDrawItemRecord& draw);
bool ColorRangeMouseDown(ColorRangeState& state, DialogWindow* window, int32_t item, const DialogMouseRecord& press);
bool AdjustColorRangeCursor(ColorRangeState& state, DialogWindow* window, int32_t item,
                            const DialogMouseRecord& pointer);
// A modifier key pressed (down) or let go over the preview: the tool it
// makes of the chosen one, and its cursor.
bool ColorRangeModifierKey(ColorRangeState& state, DialogWindow* window, const DialogKeyRecord& key, bool down);

// The document shown through the Selection Preview entry (the mask
// channel shown, hidden or alone, in its colour); the preview mode now.
int16_t ApplySelectionPreview(ColorRangeState& state, int32_t entry);

}  // namespace lm::pixelfx
