// Locking a bound path locks the text running along it, so that neither
// can be changed without the other; for a locked group, every member's
// partner is locked.
#pragma once

#include "sdk/sdk.h"

namespace lm::pathglyph {

// The lock notice about `object`.
void LockPartners(ObjectRef object);

}  // namespace lm::pathglyph
