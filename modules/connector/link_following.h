// Linked objects follow a move: when the host moves or reshapes a member of
// the connector's attachment, the network around it is solved and every
// other object of it placed where its ties want it, in the same undo step.
// A move that cannot be solved, or that would carry a locked object along,
// is refused: the host is handed the bounds from before the move.
#pragma once

#include <cstdint>

#include "sdk/procs/attachments_types.h"

namespace lm::connector {

// TM_ATTACHMENT_MOVE_BEGIN / _RESHAPE_BEGIN, _STEP and _END: the answer the
// attachment event gets. Each step of a drag shows where the other objects
// of the network would go, as outlines drawn with the inverting pen; the end
// takes the outlines away and moves them there.
int32_t BeginLinkedMove(AttachmentEvent& event);
int32_t StepLinkedMove(AttachmentEvent& event);
int32_t EndLinkedMove(AttachmentEvent& event);
// TM_ATTACHMENT_TRANSFORMED of a member or of the selection: smart lines
// fold the transformation into their points, and the network around the
// other objects is solved at their new bounds, so that the lines tied to a
// rotated, scaled or flipped object stay on its sites.
int32_t FollowTransformedObjects(const AttachmentEvent& event);

}  // namespace lm::connector
