#pragma once

#include "objects/arrowheads.h"

namespace lm::legacydoc {

// The stored arrowhead of the object's ends and which ends carry it; false
// (and the standard arrowhead, no ends) when it has none. `record` is the
// object's record with its pen.
bool HostArrowheads(ObjectRef object, const ObjectRecord& record, ArrowheadParams* out);

}  // namespace lm::legacydoc
