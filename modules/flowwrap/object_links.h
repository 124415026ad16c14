// The host's object link of text frames (selector 128), which mirrors a
// chain: a frame is linked to the frame that takes its text. The changing
// operations answer 1 when a step failed (the links as they were) and 0
// otherwise.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// The text object the object is linked to; -1 when none or not a text object.
ObjectRef LinkedObjectOf(ObjectRef object);
// The object takes over the link of the object it is linked to, which
// loses its own.
int16_t UnlinkObjectLink(ObjectRef object);
// `next` takes the object's place in the links: the object is linked to
// `next`, and `next` to what the object was linked to.
int16_t SetObjectLink(ObjectRef object, ObjectRef next);

}  // namespace lm::flowwrap
