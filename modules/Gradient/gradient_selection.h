// Which selections the gradient tools and the panel's "Edit" button take:
// no paint object and no shape gradient, and for editing exactly one object
// with a gradient fill or pen that is not a shape gradient.
#pragma once

#include "sdk/procs/documents_types.h"

namespace lm::gradient {

// At least one object is selected, none a paint object or filled with a
// shape gradient.
bool SelectionTakesGradientTool();
// The object's fill, or else its pen, is a gradient of a kind other than
// shape; false for object 0.
bool ObjectHasEditableGradient(ObjectRef object);
// No edit session runs and the selection, taken by the tools, is one object
// with an editable gradient.
bool CanEditSelectedGradient();

}  // namespace lm::gradient
