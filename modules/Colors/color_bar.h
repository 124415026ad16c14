// The colour bar control the bars and tints panes share: a ramp between
// insets with a sunken edge and a thumb at the value's place, and the drag
// of that thumb.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "color_ramp.h"
#include "sdk/procs/ui_types.h"

namespace lm::colors {

// The bar in the item's rectangle: button face, the ramp 3 pixels in from
// the sides and 4 from top and bottom, its sunken edge, the thumb at `percent`.
void DrawColorBar(platform::HDC dc, const Rect16& item, const RampEnds& ends, double percent);

// The scale strip over a bar (bitmap 1502) at the item's corner.
void DrawBarScale(platform::HDC dc, const Rect16& item);

// Follows a press in an item while the button is held: `moved` gets the
// press's point and each new one (the dialog's pixels) until it answers
// false or the button is let go.
void FollowPointer(DialogWindow* pane, int32_t item, const DialogMouseRecord& press,
                   const std::function<bool(Point16 at)>& moved);

// Follows the pressed thumb while the button is held: `moved` gets each new
// x (0..width of the item) until it answers false or the button is let go.
void FollowBarThumb(DialogWindow* pane, int32_t item, const DialogMouseRecord& press,
                    const std::function<bool(int32_t x, int32_t width)>& moved);

// A pane field's text, and a whole number written into it.
std::string FieldText(DialogWindow* pane, int32_t item);
void SetNumberField(DialogWindow* pane, int32_t item, int32_t value);

}  // namespace lm::colors
