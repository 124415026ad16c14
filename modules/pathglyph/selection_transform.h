// A curve text rotated, scaled or mirrored by the host's transform commands
// without its path: the path takes the text's transformation, so that the
// text still runs along it as drawn.
#pragma once

#include "sdk/sdk.h"

namespace lm::pathglyph {

// TM_OBJECT_TRANSFORMED; answers 0.
int32_t CurveTextTransformed(ObjectRef object);

}  // namespace lm::pathglyph
