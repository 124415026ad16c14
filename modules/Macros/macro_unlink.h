// Unlinking: a linked instance turned into plain objects of its macro's
// picture, in the instance's place, as one undo step.
#pragma once

#include "sdk/sdk.h"

namespace lm::macros {

// The first selected object, when it is an instance, becomes the objects of
// its macro's picture where the instance drew them, selected. 1 when done or
// when there was nothing to unlink; 0 when the picture could not be made
// into objects or the undo step not kept (the instance then stays).
uint32_t UnlinkSelectedMacroObject();
// Gives `copy` (the picture's objects) the place the instance draws its
// picture in, and the instance's transformation.
void FitCopyToMacroObject(ObjectRef instance, ObjectRef copy);
// True when the object is a linked instance of this module.
bool IsMacroObject(ObjectRef object);

}  // namespace lm::macros
