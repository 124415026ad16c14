// The mark after the last character of a chained curve text whose text goes
// on in a later member: a framed box with a plus sign, or with a filled
// shape when the next member closes the chain. Drawn on screen only.
#pragma once

#include <cstdint>

#include "curve_text_record.h"

namespace lm::pathglyph {

// The answer about the chain after the object (kNextHasText,
// kNextIsLast); 0 asks the chain.
int32_t OverflowChainAnswer(ObjectRef object, int32_t answer);
// The mark's box as the host shows it (turned with the last character);
// false when the record has no mark: not chained, no text later in the
// chain, or no placed last character. `working`: the record ends with the
// closing blank of an edit.
bool OverflowMarkBounds(const CurveTextRecord* record, FixedRect* out, bool working, ObjectRef object,
                        int32_t answer = 0);
// Draws the mark unless the host draws for output.
void DrawOverflowMark(const CurveTextRecord* record, bool working, ObjectRef object, int32_t answer = 0);
// True while the host draws for output (an export, a print, a picture).
bool DrawingForOutput();

}  // namespace lm::pathglyph
