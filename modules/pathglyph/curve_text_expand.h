// A curve text expanded into ordinary objects (TM_OBJECT_EXPAND).
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::pathglyph {

// A new unplaced group of the characters' outlines as closed paths in
// request.replacement: 1, or 0 (replacement -1) when there is none.
int32_t ExpandCurveText(ObjectExpandRecord& request);

}  // namespace lm::pathglyph
