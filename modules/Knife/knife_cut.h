// The cut of one drawing object along the knife's path: the object is
// replaced by its pieces, each a new path object with the cut object's pen,
// fill, stroke, matrices and attributes.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/procs/paths_types.h"

namespace lm::knife {

// Cuts `object` along `knife` (which stays the caller's, unchanged). The
// object sits at `position` (null: inside `group`, or nowhere). 0 when done,
// including when the knife misses the object's area; otherwise the first
// failing host or engine status, and the document is as it was. `replaced`,
// when given, tells whether the object gave way to its pieces.
int32_t CutObject(ObjectRef object, const KnifePath& knife, const ObjectPosition* position, ObjectRef group,
                  bool* replaced = nullptr);

// The 1-based place of `object` among `group`'s members (0 when absent).
int32_t IndexInGroup(ObjectRef group, ObjectRef object);

}  // namespace lm::knife
