// A member of a live pair deleted: a deleted key object hands its place to
// the neighbouring step, a deleted step leaves the pair; the rest of the
// pair is spaced (or placed along its path) and coloured again.
#pragma once

#include <cstdint>

#include "sdk/procs/attachments_types.h"

namespace lm::morphsteps {

// The reaction to TM_ATTACHMENT_DELETED; 0, nothing is answered back.
int32_t OnBlendMemberDeleted(AttachmentEvent& event);

}  // namespace lm::morphsteps
