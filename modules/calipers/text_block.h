// The value text of the dimension being drawn as one block: its texts kept
// between measuring and drawing, the box they need (with the standard's text
// gap), placing the box on an anchor, turning it, and drawing the texts into
// it through the host's port.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/geometry.h"
#include "value_text.h"

namespace lm::calipers {

// The texts, box and turning centre of the dimension being drawn.
struct TrackingText {
  DimTexts texts;
  FixedRect box{};      // placed by the tool before DrawTrackingTexts
  FixedPoint centre{};  // the centre of `box`, about which the texts turn
};
TrackingText& Tracking();

// Builds and measures the texts of `value` for `tool` and keeps them; the
// tool state gets the box (and its size turned by the text angle). 0.
int16_t PrepareTrackingTexts(Fixed value, int16_t tool);
void TurnTrackingTextBox();
void ResetTrackingText();

// The box the texts need: widths and heights in whole document units plus
// twice the text gap each way, both made even.
Rect16 MeasureDimTextBox(const DimTexts& texts);
// Moves the rectangle so that its vertical middle is at the anchor and it
// is centred on it (alignment 1), starts at it (0) or ends at it (other).
void PlaceRectAtAnchor(FixedRect& rect, const FixedPoint& anchor, int16_t alignment);

// Draws the kept texts centred in the placed box.
void DrawTrackingTexts();
void DrawTextLine(const DimTexts& texts, Fixed top, Fixed left);
// One text with its top-left corner at `corner`, turned by the text angle.
int16_t DrawDimText(const FixedPoint& corner, const std::string& text);

// Whole document units at the drawing state's font, style and size.
int16_t TextWidth(const std::string& text);
int16_t TextHeight(const std::string& text);

}  // namespace lm::calipers
