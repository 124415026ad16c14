// The text style a curve text reports to the host and the type palette:
// the first character's style, the attributes in which later styles differ
// cleared from the mask, and the alignment.
#pragma once

#include <cstdint>

#include "sdk/text_records.h"

namespace lm::pathglyph {

// The whole text of an object that is not edited, or the edit's selection
// (with a caret, the character before it, or at the start the closing
// blank, which carries the typing style). 1 when answered.
int32_t ReportCurveTextStyle(TextStyleQuery& query);

}  // namespace lm::pathglyph
