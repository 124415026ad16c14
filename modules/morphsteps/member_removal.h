// A deleted object leaves its pair's attachment once the host has finished
// telling of the deletion: the attachment's member list is not changed
// while the host still walks it.
#pragma once

#include "sdk/host_types.h"

namespace lm::morphsteps {

// Takes `object` out of `attachment` at the host's next deferred call; at
// once when no task can be made. The task does nothing when the attachment
// is gone by then or the object is back in it.
void RemoveMemberLater(AttachmentRef attachment, ObjectRef object);
// Drops the task handler (the module quits).
void ForgetMemberRemovals();

}  // namespace lm::morphsteps
