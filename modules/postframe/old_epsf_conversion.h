// EPSF objects of old documents: the old record handed over by the
// old-document module becomes this module's record, its metafile, bitmap or
// pixel-map preview a preview block.
#pragma once

#include <cstdint>

#include "sdk/epsf_record.h"

namespace lm::postframe {

// Fills the request's object; 0, or the status that left it unfilled.
int16_t ConvertOldEpsfObject(ConvertOldEpsfRequest& request);

}  // namespace lm::postframe
