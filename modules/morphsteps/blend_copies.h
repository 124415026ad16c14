// A copied blend group stays a live blend: its copy gets attachments of its
// own, with the pairs' records naming the copied key objects.
#pragma once

#include <cstdint>

#include "sdk/procs/attachments_types.h"

namespace lm::morphsteps {

// TM_ATTACHMENT_COPIED of a blend group's mark: 0 when nothing was to do or
// the copy is live, -1 when its attachments could not all be made.
int32_t OnBlendGroupsCopied(const AttachmentCopyEvent& event);
int32_t CopyBlendAttachments(const ObjectRefPair* pairs, int32_t count, int32_t index);

}  // namespace lm::morphsteps
