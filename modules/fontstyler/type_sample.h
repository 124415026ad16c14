// The Type dialog's example: a paragraph of sample text set in a record's
// paragraph attributes between two grey paragraphs, at half size, or the
// record's font name set in its character attributes.
#pragma once

#include "sdk/sdk.h"
#include "type_attributes.h"

namespace lm::fontstyler {

// Draws the sample of `record` into `rect` of the device context `dc`: a
// paragraph sample unless the record describes a character style.
void DrawTypeSample(const TypeAttributes& record, const Rect16& rect, void* dc);
// Styles under 9 points, and fixed leading under 9 points, become 9 points,
// so that a sample drawn at half size stays legible.
void ClampSampleSizes(TextRecord** text);

}  // namespace lm::fontstyler
