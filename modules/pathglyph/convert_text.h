// A curve text turned into a plain text object of the host's, which takes
// its place in the drawing (one undo step).
#pragma once

#include <cstdint>

#include "sdk/object_convert.h"

namespace lm::pathglyph {

int32_t CanConvertCurveText(ObjectConvertRecord& record);
int32_t ConvertCurveText(ObjectConvertRecord& record);

}  // namespace lm::pathglyph
