// The selection tool's press on a corner handle of a selected plug-in
// object: the owner is offered the drag (TM_OBJECT_HANDLE_DRAG).
#pragma once

#include "host/documents.h"

namespace lm::host {

// True when the owner took the drag of the object's corner handle under
// `point`; what it changes is one undo step.
bool OfferCornerDrag(const DrawingObject& object, const FixedPoint& point);

}  // namespace lm::host
