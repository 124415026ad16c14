// A member of a live pair re-coloured: the steps of a re-coloured key
// follow its new colours; a re-coloured step splits the pair there, and
// each half is coloured between its keys.
#pragma once

#include <cstdint>

#include "sdk/procs/attachments_types.h"

namespace lm::morphsteps {

// The reaction to TM_ATTACHMENT_INKS_CHANGED; 0, nothing is answered back.
int32_t OnBlendMemberInksChanged(AttachmentEvent& event);

}  // namespace lm::morphsteps
